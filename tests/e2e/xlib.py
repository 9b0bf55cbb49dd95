"""What the X11 command-line tools do not answer, through libX11 by ctypes (who owns a selection, a
property holding several atoms), and the decoding of a COMPOUND_TEXT title."""

import ctypes
import ctypes.util


def decode_compound_text(data):
    """COMPOUND_TEXT as clients such as xterm write it: Latin-1 with embedded UTF-8 runs (ESC % G ... ESC % @).
    Other character sets switched to by escape sequences come out as U+FFFD."""
    text = []
    i = 0
    other_set = False
    while i < len(data):
        if data.startswith(b"\x1b%G", i):
            end = data.find(b"\x1b%@", i + 3)
            end = len(data) if end < 0 else end
            text.append(data[i + 3:end].decode("utf-8", errors="replace"))
            i = end + 3
            continue
        if data[i] == 0x1B:
            # ESC, intermediate bytes 0x20-0x2F, one final byte: a character set designation.
            j = i + 1
            while j < len(data) and 0x20 <= data[j] <= 0x2F:
                j += 1
            sequence = data[i + 1:j + 1]
            other_set = sequence not in (b"(B", b"-A")
            i = j + 1
            continue
        byte = data[i]
        text.append("\ufffd" if other_set and byte not in (0x09, 0x0A) else chr(byte))
        i += 1
    return "".join(text)


class XDisplay:
    """A few read-only queries no command-line tool answers (who owns a selection), through libX11."""

    def __init__(self, display):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        self._display_name = display.encode()
        self._lib = lib = ctypes.CDLL(path)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        # Xlib's default error handler ends the process; a query about a vanished window must not.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._handler = handler_type(lambda _display, _event: 0)
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler.argtypes = [handler_type]
        lib.XSetErrorHandler(self._handler)

    def set_atom_list(self, window, name, atom_names):
        """Sets a property of type ATOM holding several atoms (xprop -set writes only one)."""
        lib = self._lib
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        display = lib.XOpenDisplay(self._display_name)
        if not display:
            raise RuntimeError(f"cannot open X display {self._display_name.decode()}")
        try:
            values = (ctypes.c_long * len(atom_names))(
                *[lib.XInternAtom(display, n.encode(), 0) for n in atom_names])
            xa_atom, prop_mode_replace = 4, 0
            lib.XChangeProperty(display, window, lib.XInternAtom(display, name.encode(), 0), xa_atom, 32,
                                prop_mode_replace, ctypes.cast(values, ctypes.c_void_p), len(atom_names))
            lib.XSync(display, 0)
        finally:
            lib.XCloseDisplay(display)

    def selection_owner(self, selection):
        # A connection per query: Xlib ends the process when a connection it holds loses its server, and
        # the server goes away at the end of every test.
        display = self._lib.XOpenDisplay(self._display_name)
        if not display:
            raise RuntimeError(f"cannot open X display {self._display_name.decode()}")
        try:
            atom = self._lib.XInternAtom(display, selection.encode(), 0)
            return int(self._lib.XGetSelectionOwner(display, atom))
        finally:
            self._lib.XCloseDisplay(display)
