#!/usr/bin/python3
"""Publishes a wallpaper on the X display in $DISPLAY the way wallpaper setters do: a pixmap of the screen's
size drawn as the root window's background and named by the root properties _XROOTPMAP_ID and
ESETROOT_PMAP_ID, kept alive after this program ends (the previous one published this way is freed).

    set_root_pixmap.py checker RRGGBB RRGGBB SIZE   squares of SIZE pixels, the first colour at 0,0
    set_root_pixmap.py dangling                     publishes the id of a pixmap already freed

checker_colour() gives the colour a checker wallpaper has at a point, for tests that look at the pixels.
Standard library only (libX11 through ctypes).
"""

import ctypes
import ctypes.util
import sys


def checker_colour(x, y, first, second, size):
    """The (r, g, b) of a checker wallpaper at root coordinates x, y."""
    colour = first if ((x // size) + (y // size)) % 2 == 0 else second
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def _xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    p, ul, i, ui = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
    signatures = {
        "XOpenDisplay": (p, [ctypes.c_char_p]),
        "XDefaultScreen": (i, [p]),
        "XRootWindow": (ul, [p, i]),
        "XDisplayWidth": (i, [p, i]),
        "XDisplayHeight": (i, [p, i]),
        "XDefaultDepth": (i, [p, i]),
        "XCreatePixmap": (ul, [p, ul, ui, ui, ui]),
        "XFreePixmap": (i, [p, ul]),
        "XCreateGC": (p, [p, ul, ul, p]),
        "XFreeGC": (i, [p, p]),
        "XSetForeground": (i, [p, p, ul]),
        "XFillRectangle": (i, [p, ul, p, i, i, ui, ui]),
        "XSetTile": (i, [p, p, ul]),
        "XSetFillStyle": (i, [p, p, i]),
        "XInternAtom": (ul, [p, ctypes.c_char_p, i]),
        "XChangeProperty": (i, [p, ul, ul, ul, i, i, p, i]),
        "XSetWindowBackgroundPixmap": (i, [p, ul, ul]),
        "XClearWindow": (i, [p, ul]),
        "XSetCloseDownMode": (i, [p, i]),
        "XSync": (i, [p, i]),
        "XCloseDisplay": (i, [p]),
    }
    for name, (restype, argtypes) in signatures.items():
        getattr(x, name).restype = restype
        getattr(x, name).argtypes = argtypes
    return x


XA_PIXMAP, PROP_MODE_REPLACE, FILL_TILED, RETAIN_PERMANENT = 20, 0, 1, 1


def main(argv):
    if not argv or argv[0] not in ("checker", "dangling") or (argv[0] == "checker" and len(argv) != 4):
        sys.exit(__doc__)
    x = _xlib()
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("cannot open the display")
    screen = x.XDefaultScreen(d)
    root = x.XRootWindow(d, screen)
    width, height, depth = x.XDisplayWidth(d, screen), x.XDisplayHeight(d, screen), x.XDefaultDepth(d, screen)
    pixmap = x.XCreatePixmap(d, root, width, height, depth)
    gc = x.XCreateGC(d, pixmap, 0, None)

    if argv[0] == "checker":
        first, second, size = argv[1], argv[2], int(argv[3])
        tile = x.XCreatePixmap(d, root, 2 * size, 2 * size, depth)
        for (tx, ty), colour in (((0, 0), first), ((size, 0), second), ((0, size), second), ((size, size), first)):
            x.XSetForeground(d, gc, int(colour, 16))
            x.XFillRectangle(d, tile, gc, tx, ty, size, size)
        x.XSetTile(d, gc, tile)
        x.XSetFillStyle(d, gc, FILL_TILED)
        x.XFillRectangle(d, pixmap, gc, 0, 0, width, height)
        x.XFreePixmap(d, tile)
    x.XFreeGC(d, gc)
    if argv[0] == "dangling":
        # Freed before its id is published, so that no reader can catch it alive.
        x.XFreePixmap(d, pixmap)

    atoms = [x.XInternAtom(d, name, 0) for name in (b"_XROOTPMAP_ID", b"ESETROOT_PMAP_ID")]
    value = (ctypes.c_ulong * 1)(pixmap)
    for atom in atoms:
        x.XChangeProperty(d, root, atom, XA_PIXMAP, 32, PROP_MODE_REPLACE, ctypes.cast(value, ctypes.c_void_p), 1)
    if argv[0] == "checker":
        x.XSetWindowBackgroundPixmap(d, root, pixmap)
        x.XClearWindow(d, root)
        x.XSetCloseDownMode(d, RETAIN_PERMANENT)
    x.XSync(d, 0)
    x.XCloseDisplay(d)


if __name__ == "__main__":
    main(sys.argv[1:])
