"""A private desktop for end-to-end tests: Xvfb, icewm with its system tray, and on request a PulseAudio
server with one null sink and a private D-Bus system bus carrying a mock of systemd-logind.

Everything lives in a fresh temporary folder and every process is started here, in its own process group,
and stopped by its process id: a test never touches a display, sound server or bus it did not start, nor
the user's settings.

    from harness import Desktop
    with Desktop(wm=True, pulse=False, logind=False) as d:
        popen = d.start_program("Horlum")
        ...

Standard library only; the X11, PulseAudio and D-Bus command-line tools of Debian do the talking.
"""

import array
import ctypes
import ctypes.util
import json
import os
import pathlib
import pwd
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

SYSTEM_PYTHON = "/usr/bin/python3"
SINK_NAME = "horalume_sink"
LOGIND_NAME = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
NOTIFICATIONS_NAME = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"
SCREEN = "1280x800x24"
# How long a process may take to end after SIGTERM before it is killed; a sanitizer build checks for leaks
# while it ends, which takes longer.
STOP_SECONDS = float(os.environ.get("HORALUME_E2E_STOP_SECONDS", "5"))
# Every wait for a state may take this many times as long: a sanitized build runs several times slower.
# A state reached in time stays the same test; only a late one fails later.
TIME_SCALE = max(1.0, float(os.environ.get("HORALUME_E2E_TIME_SCALE", "1")))

# icewm settings for tests: the taskbar with its system tray, and nothing that moves or ticks by itself
# (no clock, no load meters), so screenshots only show what the test put there. Titles fall back to a CJK
# font for characters DejaVu lacks.
ICEWM_PREFERENCES = """\
ShowTaskBar=1
TaskBarEnableSystemTray=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowCPUStatus=0
TaskBarShowMEMStatus=0
TaskBarShowNetStatus=0
TaskBarShowMailboxStatus=0
TaskBarShowAPMStatus=0
ShowAddressBar=0
ShowPopupsAbovePointer=0
TitleFontNameXft="DejaVu Sans:size=12,WenQuanYi Micro Hei:size=12"
NormalTaskBarFontNameXft="DejaVu Sans:size=12,WenQuanYi Micro Hei:size=12"
ActiveTaskBarFontNameXft="DejaVu Sans:size=12:bold,WenQuanYi Micro Hei:size=12:bold"
"""

# A system bus that lets everyone own and call everything: only the test's own processes can reach it.
DBUS_SYSTEM_CONFIG = """\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""

# A session bus of the test's own, for programs that talk to the desktop over it.
SESSION_BUS_CONFIG = """\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# Reads the calls a dbusmock object has received. Runs in a child process because the D-Bus bindings are
# not part of the standard library; python3-dbusmock brings them along.
GET_CALLS_SCRIPT = r"""
import json, sys, dbus
def plain(v):
    if isinstance(v, dbus.Boolean):
        return bool(v)
    if isinstance(v, (dbus.Dictionary, dict)):
        return {str(k): plain(x) for k, x in v.items()}
    if isinstance(v, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(x) for x in v]
    if isinstance(v, (dbus.String, dbus.ObjectPath, dbus.Signature, str)):
        return str(v)
    if isinstance(v, dbus.Double):
        return float(v)
    if isinstance(v, dbus.Byte):
        return int(v)
    if isinstance(v, int):
        return int(v)
    return repr(v)
bus = dbus.bus.BusConnection(sys.argv[1])
obj = bus.get_object(sys.argv[2], sys.argv[3])
calls = obj.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
print(json.dumps([[str(c[1]), plain(c[2])] for c in calls]))
"""


# The urgency hint of every Notify call as [D-Bus type, value]: the template's call log keeps the types, which
# dbusmock_calls' plain JSON loses.
NOTIFICATION_URGENCIES_SCRIPT = r"""
import json, sys, dbus
bus = dbus.bus.BusConnection(sys.argv[1])
obj = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
calls = obj.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
print(json.dumps([[type(c[2][6].get("urgency")).__name__, int(c[2][6].get("urgency", -1))]
                  for c in calls if c[1] == "Notify"]))
"""

# Sends a signal of the notification service onto the bus. argv: bus address, "mock" (the dbusmock daemon
# emits it, from the name that answers Notify) or "other" (another connection on the bus does), the signal
# (ActionInvoked or NotificationClosed), the notification's id, and the action key or the closing reason.
NOTIFICATION_SIGNAL_SCRIPT = r"""
import sys, dbus, dbus.lowlevel
address, sender, member, nid, last = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
signature = "us" if member == "ActionInvoked" else "uu"
values = [dbus.UInt32(nid), last if member == "ActionInvoked" else dbus.UInt32(int(last))]
bus = dbus.bus.BusConnection(address)
if sender == "mock":
    obj = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
    obj.EmitSignal("org.freedesktop.Notifications", member, signature, values,
                   dbus_interface="org.freedesktop.DBus.Mock")
else:
    msg = dbus.lowlevel.SignalMessage("/org/freedesktop/Notifications", "org.freedesktop.Notifications", member)
    msg.append(*values, signature=signature)
    bus.send_message(msg)
    bus.flush()
"""


# QSettings' INI escaping (IniFormat, Qt 6), so settings written here read back as the same text.
_INI_ESCAPES = {"\0": "\\0", "\a": "\\a", "\b": "\\b", "\f": "\\f", "\n": "\\n", "\r": "\\r",
                "\t": "\\t", "\v": "\\v", '"': '\\"', "\\": "\\\\"}
_INI_UNESCAPES = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v", '"': '"',
                  "?": "?", "'": "'", "\\": "\\"}


def ini_escape_key(key):
    if key == "General":
        return "%General"
    out = []
    for ch in key:
        if ch.isascii() and (ch.isalnum() or ch in "_-."):
            out.append(ch)
        elif ch == "/":
            out.append("\\")
        elif ord(ch) <= 0xFF:
            out.append(f"%{ord(ch):02X}")
        else:
            out.append(f"%U{ord(ch):04X}")
    return "".join(out)


def ini_escape_value(value):
    if value.startswith("@"):
        value = "@" + value
    out = []
    needs_quotes = False
    escape_next_if_hex = False
    for ch in value:
        if ch in ";,=":
            needs_quotes = True
        if escape_next_if_hex and ch in "0123456789abcdefABCDEF":
            out.append(f"\\x{ord(ch):x}")
            continue
        escape_next_if_hex = False
        if ch in _INI_ESCAPES:
            out.append(_INI_ESCAPES[ch])
            escape_next_if_hex = ch == "\0"
        elif ord(ch) <= 0x1F:
            out.append(f"\\x{ord(ch):x}")
            escape_next_if_hex = True
        else:
            out.append(ch)
    text = "".join(out)
    if needs_quotes or text.startswith(" ") or text.endswith(" "):
        text = f'"{text}"'
    return text


def ini_unescape_value(raw):
    """One stored string; a value QSettings would read as a list comes back joined with ", "."""
    items = []
    current = []
    in_quotes = False
    i = 0
    while i < len(raw):
        ch = raw[i]
        if ch == '"':
            in_quotes = not in_quotes
        elif ch == "\\" and i + 1 < len(raw):
            i += 1
            nxt = raw[i]
            if nxt in _INI_UNESCAPES:
                current.append(_INI_UNESCAPES[nxt])
            elif nxt == "x":
                j = i + 1
                while j < len(raw) and raw[j] in "0123456789abcdefABCDEF":
                    j += 1
                current.append(chr(int(raw[i + 1:j] or "0", 16)))
                i = j - 1
            elif nxt in "01234567":
                j = i
                while j < len(raw) and j < i + 3 and raw[j] in "01234567":
                    j += 1
                current.append(chr(int(raw[i:j], 8)))
                i = j - 1
            else:
                current.append(nxt)
        elif ch == "," and not in_quotes:
            items.append("".join(current).strip())
            current = []
        else:
            current.append(ch)
        i += 1
    items.append("".join(current) if len(items) == 0 and raw.startswith('"') else "".join(current).strip())
    text = ", ".join(items)
    return text[1:] if text.startswith("@@") else text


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


class _X11:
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


class Recording:
    """The null sink's monitor being recorded; stop() writes the WAV file and returns its path."""

    RATE = 44100
    CHANNELS = 2

    def __init__(self, desktop, path):
        self._path = path
        self._chunks = []
        # (test's monotonic time, bytes received so far) at each arrival, to place the sound in time.
        self.arrivals = []
        self._received = 0
        self._popen = desktop._spawn(
            "parecord", ["parecord", "--raw", "--format=s16le", f"--rate={self.RATE}",
                         f"--channels={self.CHANNELS}", f"--device={SINK_NAME}.monitor", "--latency-msec=20"],
            stdout=subprocess.PIPE)
        self._desktop = desktop

    def _drain(self, until, wanted=None):
        fd = self._popen.stdout.fileno()
        while time.monotonic() < until:
            if wanted is not None and sum(len(c) for c in self._chunks) >= wanted:
                return
            ready, _, _ = select.select([fd], [], [], max(0.0, min(0.1, until - time.monotonic())))
            if ready:
                data = os.read(fd, 65536)
                if not data:
                    return
                self._chunks.append(data)
                self._received += len(data)
                self.arrivals.append((time.monotonic(), self._received))

    def first_frame_time(self):
        """The test's monotonic time at which the recording's first frame was captured, or None before any
        data: each arrival is at most the stream's latency after its last frame, so the earliest estimate
        is the best. A sound found t seconds into the recording was heard at first_frame_time() + t."""
        byte_rate = self.RATE * 2 * self.CHANNELS
        return min((t - size / byte_rate for t, size in self.arrivals), default=None)

    def record_for(self, seconds):
        """Keeps exactly `seconds` of sound from the moment the stream delivers data."""
        wanted = int(seconds * self.RATE) * 2 * self.CHANNELS
        self._drain(time.monotonic() + seconds + 10.0, wanted)
        return self.stop(wanted)

    def stop(self, limit=None):
        self._drain(time.monotonic() + 0.05)
        self._desktop.stop_program(self._popen)
        data = b"".join(self._chunks)
        if limit is not None:
            if len(data) < limit:
                raise AssertionError(f"recording delivered {len(data)} of {limit} bytes")
            data = data[:limit]
        data = data[: len(data) - len(data) % (2 * self.CHANNELS)]
        with wave.open(str(self._path), "wb") as out:
            out.setnchannels(self.CHANNELS)
            out.setsampwidth(2)
            out.setframerate(self.RATE)
            out.writeframes(data)
        return self._path


def eventually(predicate, timeout, interval=0.05):
    """Whether predicate() comes true within timeout seconds; for a check of a state that is reached a
    little later (Desktop.wait_for raises instead)."""
    deadline = time.monotonic() + timeout * TIME_SCALE
    while not predicate():
        if time.monotonic() > deadline:
            return False
        time.sleep(interval)
    return True


class LineTool:
    """A test tool started on a desktop that reads commands from a pipe, one a line with tab-separated
    fields, and answers each with one line, so what it holds lives across commands."""

    def __init__(self, desktop, argv, name):
        self.name = name
        self.stderr_path = desktop.tmp / f"{name}-{time.monotonic_ns()}.err"
        self._stderr = open(self.stderr_path, "wb")
        self.popen = subprocess.Popen([str(a) for a in argv], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self._stderr, env=desktop.env, text=True, encoding="utf-8")

    def ask(self, *words):
        self.popen.stdin.write("\t".join(str(w) for w in words) + "\n")
        self.popen.stdin.flush()
        line = self.popen.stdout.readline()
        if not line:
            raise AssertionError(f"{self.name} ended while asked {words}: {self.stderr()}")
        return line.rstrip("\n")

    def stderr(self):
        self._stderr.flush()
        return self.stderr_path.read_text(errors="replace")

    def close(self):
        """Ends the tool (end of its input) and returns its exit code."""
        self.popen.stdin.close()
        code = self.popen.wait(timeout=10)
        self._stderr.close()
        return code


class Checks:
    """A test's checks: each failure is said on stderr as it happens, so the log shows it beside what the
    test did around it, and the closing count decides the exit code."""

    def __init__(self):
        self.passed = 0
        self.failed = []

    def __call__(self, condition, message):
        if condition:
            self.passed += 1
        else:
            self.failed.append(message)
            print("FAIL:", message, file=sys.stderr)
        return condition

    def scenario(self, desktop, run, *args, name=None):
        """Runs one scenario of a test on the desktop: an AssertionError it raises counts as a failed check
        and ends only that scenario; a Horlum it left running is stopped. Prints how long it took."""
        name = name or run.__name__
        started = time.monotonic()
        try:
            run(desktop, *args)
        except AssertionError as error:
            self(False, f"{name}: {error}")
            horlum = desktop.process("Horlum")
            if horlum is not None and horlum.poll() is None:
                desktop.stop_program(horlum)
        print(f"{name}: {time.monotonic() - started:.1f} s")

    def report(self, passed_label="passed"):
        """Prints the closing count and returns the exit code: 1 when anything failed."""
        print(f"{self.passed} {passed_label}, {len(self.failed)} failed")
        return 1 if self.failed else 0

    def finish(self):
        sys.exit(self.report())


class Desktop:
    # Whether foreign clients (xterm) run as the programs' user too, for a server that only it may reach.
    clients_as_user = False

    def __init__(self, wm=True, pulse=False, logind=False, env=None, screen=SCREEN, tray=True, user=None):
        """tray: icewm's task bar with its system tray; False: a desktop with no tray at all.
        user: the name of an unprivileged account that runs the programs (start_program, start_command),
        for tests where file permissions matter: root ignores them. The temporary home, config and runtime
        folders then belong to that account."""
        self.wm = wm
        self.tray = tray
        self.user = pwd.getpwnam(user) if user else None
        self.pulse = pulse
        self.logind = logind
        self.screen = screen
        self._extra_env = dict(env or {})
        self._processes = []  # (name, Popen), in start order
        self._outputs = {}    # pid -> (stdout path, stderr path)
        self._counter = 0
        self._x = None
        self.tmp = None
        self.display = None
        self.env = {}
        self.pulse_socket = None
        self.system_bus_address = None
        program_dir = os.environ.get("HORALUME_PROGRAM_DIR")
        self.program_dir = pathlib.Path(program_dir) if program_dir else None

    # ----- life cycle -------------------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _start(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="horalume-e2e-"))
        for sub in ("home", "config", "runtime", "logs", "icewm"):
            (self.tmp / sub).mkdir()
        os.chmod(self.tmp / "runtime", 0o700)
        if self.user:
            os.chmod(self.tmp, 0o711)
            self.give_to_user(self.tmp / "home", self.tmp / "config", self.tmp / "runtime")
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                              "SESSION_MANAGER", "XDG_SESSION_ID", "PULSE_SERVER", "PULSE_RUNTIME_PATH",
                              "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS")}
        env.update({
            "HOME": str(self.tmp / "home"),
            "XDG_CONFIG_HOME": str(self.tmp / "config"),
            "XDG_RUNTIME_DIR": str(self.tmp / "runtime"),
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
            # Buses and sound servers that do not exist: nothing reaches the user's, and libdbus does not
            # autolaunch a session bus of its own for the X display.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.tmp / 'no-session-bus'}",
            "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={self.tmp / 'no-system-bus'}",
            "PULSE_SERVER": f"unix:{self.tmp / 'no-pulse'}",
            "NO_AT_BRIDGE": "1",
        })
        env.update(self._extra_env)
        self.env = env
        self._start_display()
        if self.pulse:
            self._start_pulse()
        if self.logind:
            self._start_logind()

    def _start_display(self):
        """The X server and window manager; a desktop of another kind starts its own here."""
        self._start_xvfb()
        if self.wm:
            self._start_icewm()

    def _stop(self):
        for name, popen in reversed(self._processes):
            self._stop_process(popen)
        self._processes.clear()
        self._x = None
        if self.tmp is not None and not os.environ.get("HORALUME_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)

    def _spawn(self, name, argv, env=None, stdout=None, stderr=None, pass_fds=(), track=True, cwd=None):
        self._counter += 1
        log = self.tmp / "logs" / f"{self._counter:02d}-{name}"
        out_path, err_path = log.with_suffix(".out"), log.with_suffix(".err")
        own_out = open(out_path, "wb") if stdout is None else None
        own_err = open(err_path, "wb") if stderr is None else None
        try:
            popen = subprocess.Popen(
                argv, env=env or self.env, stdin=subprocess.DEVNULL,
                stdout=own_out if own_out else stdout, stderr=own_err if own_err else stderr,
                pass_fds=pass_fds, start_new_session=True, cwd=cwd or str(self.tmp / "home"))
        finally:
            for f in (own_out, own_err):
                if f:
                    f.close()
        self._outputs[popen.pid] = (out_path, err_path)
        if track:
            self._processes.append((name, popen))
        return popen

    def _stop_process(self, popen):
        """Ends the process group we started for `popen` (its leader's id), politely first."""
        if popen.poll() is None:
            try:
                os.killpg(popen.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                popen.wait(timeout=STOP_SECONDS)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(popen.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                popen.wait(timeout=5)
        else:
            # The leader is gone; members it left behind in its group still go.
            try:
                os.killpg(popen.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        for stream in (popen.stdout, popen.stderr):
            if stream:
                stream.close()

    def _fail_if_dead(self, popen, what):
        if popen.poll() is not None:
            raise AssertionError(f"{what} ended with exit code {popen.returncode}:\n{self._log_text(popen)}")

    def _log_text(self, popen):
        out, err = self._outputs.get(popen.pid, (None, None))
        text = ""
        for path in (out, err):
            if path and path.exists():
                text += path.read_text(errors="replace")
        return text

    def _read_first_line(self, popen, name, fd, what, timeout=20):
        """What a starting server writes to fd up to its first newline; fails when it dies or takes longer."""
        line = b""
        timeout *= TIME_SCALE
        deadline = time.monotonic() + timeout
        while not line.endswith(b"\n"):
            self._fail_if_dead(popen, name)
            if time.monotonic() > deadline:
                raise AssertionError(f"{name} did not {what} within {timeout} s")
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                chunk = os.read(fd, 4096)
                if not chunk:
                    self._fail_if_dead(popen, name)
                    time.sleep(0.05)
                line += chunk
        return line

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            popen = self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = self._read_first_line(popen, "Xvfb", read_end, "report its display number")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        self._x = _X11(self.display)

    def _start_icewm(self):
        privcfg = self.tmp / "icewm"
        preferences = ICEWM_PREFERENCES if self.tray else ICEWM_PREFERENCES.replace("ShowTaskBar=1", "ShowTaskBar=0")
        (privcfg / "preferences").write_text(preferences)
        (privcfg / "theme").write_text('Theme="default/default.theme"\n')
        env = dict(self.env, ICEWM_PRIVCFG=str(privcfg))
        popen = self._spawn("icewm", ["icewm", "--replace"], env=env)

        def ready():
            self._fail_if_dead(popen, "icewm")
            return (self._root_property_window("_NET_SUPPORTING_WM_CHECK")
                    and (self._x.selection_owner("_NET_SYSTEM_TRAY_S0") != 0) == self.tray)
        self.wait_for(ready, timeout=20, what="icewm to manage the screen" + (" and own the system tray" if self.tray
                                                                                else " with no system tray"))

    def add_tray(self):
        """Brings a system tray to a desktop that had none: icewm replaced by one with its task bar."""
        self.tray = True
        self._start_icewm()

    def start_session_bus(self):
        """A private session bus on this desktop, stopped with it; returns its address. Programs reach it
        through env={"DBUS_SESSION_BUS_ADDRESS": address}."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="session-bus-", dir=self.tmp))
        config = folder / "session.conf"
        socket = folder / "socket"
        config.write_text(SESSION_BUS_CONFIG.format(socket=socket))
        if self.user:
            # The programs run as the user, the test's own bus clients as root: both may connect.
            config.write_text(config.read_text().replace("<policy context=\"default\">",
                                                         "<policy context=\"default\">\n    <allow user=\"*\"/>"))
            self.give_to_user(folder)
        address = f"unix:path={socket}"
        popen = self._spawn("session-bus", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                            env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=address))
        self.wait_for(lambda: socket.exists() or self._fail_if_dead(popen, "the session bus"), timeout=10,
                      what="the session bus")
        return popen, address

    def start_notification_mock(self, address):
        """python3-dbusmock's notification daemon on the session bus at `address` (start_session_bus), as
        org.freedesktop.Notifications; returns its process once the name is owned. Its calls are read with
        dbusmock_calls(address, NOTIFICATIONS_NAME, NOTIFICATIONS_PATH)."""
        mock = self._spawn("notification-mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--template", "notification_daemon"],
                           env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=address))

        def ready():
            self._fail_if_dead(mock, "the notification mock")
            r = self._run(["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                           f"string:{NOTIFICATIONS_NAME}"], check=False)
            return r.returncode == 0 and "boolean true" in r.stdout
        self.wait_for(ready, timeout=20, what="the notification mock on the session bus")
        return mock

    def dbusmock_calls(self, address, name, path):
        """(method, args) of every call the dbusmock object `path` of `name` on the bus at `address` has
        received, oldest first."""
        r = self._run([SYSTEM_PYTHON, "-c", GET_CALLS_SCRIPT, address, name, path])
        return [(method, args) for method, args in json.loads(r.stdout)]

    def notification_calls(self, address, method):
        """The arguments of every call of `method` (Notify, CloseNotification ...) the notification mock on
        the bus at `address` has received, oldest first."""
        return [args for called, args in self.dbusmock_calls(address, NOTIFICATIONS_NAME, NOTIFICATIONS_PATH)
                if called == method]

    def notification_urgencies(self, address):
        """The urgency hint of every Notify call the notification mock has received, as [D-Bus type name,
        value] (the protocol wants "Byte"), oldest first."""
        return json.loads(self.run([SYSTEM_PYTHON, "-c", NOTIFICATION_URGENCIES_SCRIPT, address]).stdout)

    def notification_signal(self, address, member, nid, last, sender="mock"):
        """Sends the notification service's signal `member` for notification `nid` (last: the action key of
        ActionInvoked, the reason of NotificationClosed), from the mock daemon itself or, with
        sender="other", from another connection on the bus."""
        self.run([SYSTEM_PYTHON, "-c", NOTIFICATION_SIGNAL_SCRIPT, address, sender, member, nid, last])

    def _start_pulse(self):
        folder = self.tmp / "pulse"
        folder.mkdir()
        self.pulse_socket = folder / "native"
        script = folder / "server.pa"
        script.write_text(
            f"load-module module-null-sink sink_name={SINK_NAME} rate=44100 channels=2\n"
            f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.pulse_socket}\n"
            f"set-default-sink {SINK_NAME}\n")
        # Root is allowed to run a per-user server (with a warning); its cookie and state stay in the
        # temporary home, and it never exits on its own.
        popen = self._spawn("pulseaudio", [
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
            "--use-pid-file=no", "--system=no", "--disable-shm=yes", "--log-target=stderr",
            "-F", str(script)])
        self.env["PULSE_SERVER"] = f"unix:{self.pulse_socket}"

        def ready():
            self._fail_if_dead(popen, "pulseaudio")
            r = self._run(["pactl", "list", "short", "sinks"], check=False)
            return r.returncode == 0 and SINK_NAME in r.stdout
        self.wait_for(ready, timeout=20, what="the PulseAudio server and its null sink")

    def _start_logind(self):
        folder = self.tmp / "dbus"
        folder.mkdir()
        config = folder / "system.conf"
        config.write_text(DBUS_SYSTEM_CONFIG.format(socket=folder / "system_bus_socket"))
        bus = self._spawn("dbus-daemon", ["dbus-daemon", f"--config-file={config}", "--nofork",
                                          "--nopidfile", "--print-address=1"], stdout=subprocess.PIPE)
        line = self._read_first_line(bus, "dbus-daemon", bus.stdout.fileno(), "print its address")
        self.system_bus_address = line.decode().strip()
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus_address
        mock = self._spawn("logind-mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "logind",
                                           "-l", str(folder / "logind-calls.log")])

        def ready():
            self._fail_if_dead(mock, "the logind mock")
            r = self._run(["dbus-send", f"--bus={self.system_bus_address}", "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", f"string:{LOGIND_NAME}"], check=False)
            return r.returncode == 0 and "boolean true" in r.stdout
        self.wait_for(ready, timeout=20, what="the logind mock on the private system bus")

    # ----- helpers for tests ------------------------------------------------------------------------------

    def _run(self, argv, check=True, timeout=20, env=None):
        r = subprocess.run(argv, env=env or self.env, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=timeout, cwd=str(self.tmp / "home"))
        r.stdout = r.stdout.decode("utf-8", errors="replace")
        r.stderr = r.stderr.decode("utf-8", errors="replace")
        if check and r.returncode != 0:
            raise AssertionError(f"{' '.join(map(str, argv))} failed ({r.returncode}): {r.stderr.strip()}")
        return r

    def run(self, argv, check=True, timeout=20, env=None):
        """Runs a command on this desktop (d.env plus `env`); returns the CompletedProcess with text output."""
        return self._run([str(a) for a in argv], check=check, timeout=timeout,
                         env=dict(self.env, **(env or {})))

    def wait_for(self, predicate, timeout=5.0, interval=0.05, what="the condition"):
        timeout *= TIME_SCALE
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            try:
                value = predicate()
                if value:
                    return value
            except AssertionError:
                raise
            except Exception as error:  # a tool failing while the thing is not there yet
                last_error = error
            if time.monotonic() >= deadline:
                detail = f" (last error: {last_error})" if last_error else ""
                raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
            time.sleep(interval)

    def reached(self, predicate, timeout=5.0, interval=0.05, what="the condition"):
        """wait_for that answers True or False instead of raising, for a check that counts a miss."""
        try:
            return bool(self.wait_for(predicate, timeout=timeout, interval=interval, what=what))
        except AssertionError:
            return False

    def start_program(self, name, args=(), env=None):
        if self.program_dir is None:
            raise AssertionError("HORALUME_PROGRAM_DIR is not set")
        path = self.program_dir / name
        if not path.exists():
            raise AssertionError(f"program {path} does not exist (is it built?)")
        return self._spawn_as_user(name, [str(path), *map(str, args)], dict(self.env, **(env or {})))

    def start_command(self, argv, env=None, name=None):
        """Starts any command on this desktop, stopped with the desktop; output as for programs."""
        argv = [str(a) for a in argv]
        return self._spawn_as_user(name or pathlib.Path(argv[0]).name, argv, dict(self.env, **(env or {})))

    def _spawn_as_user(self, name, argv, env):
        if self.user and os.geteuid() == 0 and "LD_PRELOAD" in env:
            # A library preloaded into setpriv starts there as root and leaves the program, once it runs as
            # the user, state it may not open (libfaketime's semaphore): only the program itself gets it.
            env = dict(env)
            argv = ["env", f"LD_PRELOAD={env.pop('LD_PRELOAD')}", *argv]
        return self._spawn(name, self._as_user(argv), env=env)

    def _as_user(self, argv):
        if not self.user or os.geteuid() != 0:
            return argv
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}", "--clear-groups",
                "--inh-caps=-all", "--", *argv]

    def give_to_user(self, *paths):
        """Hands files this test made (and the folders between them and the temporary folder) to the user
        the programs run as; nothing without one."""
        if not self.user or os.geteuid() != 0:
            return
        for path in map(pathlib.Path, paths):
            while path != self.tmp and self.tmp in path.parents:
                os.chown(path, self.user.pw_uid, self.user.pw_gid)
                path = path.parent

    def program_output(self, popen):
        """Everything the process wrote so far: standard output followed by standard error."""
        return self._log_text(popen)

    def program_stderr(self, popen):
        err = self._outputs.get(popen.pid, (None, None))[1]
        return err.read_text(errors="replace") if err and err.exists() else ""

    def stop_program(self, popen, timeout=5):
        """Ends a process this desktop started (SIGTERM to its group, then SIGKILL); returns its exit code."""
        self._stop_process(popen)
        self._processes = [(n, p) for n, p in self._processes if p is not popen]
        return popen.returncode

    def process(self, name):
        """The running process this desktop started under `name` ("Xvfb", "icewm", "pulseaudio", a program's
        name ...), the latest one when there are several; None when there is none."""
        for started, popen in reversed(self._processes):
            if started == name:
                return popen
        return None

    def settings_path(self, application="Horalume"):
        return pathlib.Path(self.env["XDG_CONFIG_HOME"]) / application / f"{application}.ini"

    def write_settings(self, section, values, application="Horalume"):
        """Writes keys the way QSettings (IniFormat) does, so the programs read back exactly the text
        given: values with commas, quotes, control characters or outer blanks are quoted and escaped.
        Every other key in the file stays as it is."""
        path = self.settings_path(application)
        path.parent.mkdir(parents=True, exist_ok=True)
        groups = self._read_ini(path)
        group = groups.setdefault(ini_escape_key(section), {})
        for key, value in values.items():
            group[ini_escape_key(str(key))] = ini_escape_value(str(value))
        lines = []
        for name, keys in groups.items():
            lines.append(f"[{name}]")
            lines.extend(f"{k}={v}" for k, v in keys.items())
            lines.append("")
        path.write_text("\n".join(lines), encoding="utf-8")
        self.give_to_user(path)
        return path

    def read_setting(self, section, key, application="Horalume"):
        """The text a program stored under section/key (QSettings escaping undone), or None."""
        raw = self._read_ini(self.settings_path(application)).get(ini_escape_key(section), {}).get(
            ini_escape_key(key))
        return None if raw is None else ini_unescape_value(raw)

    @staticmethod
    def _read_ini(path):
        """Groups of raw (still escaped) keys and values, in file order."""
        groups = {}
        current = None
        if not path.exists():
            return groups
        for raw in path.read_text(encoding="utf-8").splitlines():
            line = raw.strip()
            if not line or line.startswith(";") or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = groups.setdefault(line[1:-1], {})
            elif "=" in line:
                key, value = line.split("=", 1)
                if current is None:
                    current = groups.setdefault("General", {})
                current[key.strip()] = value.strip()
        return groups

    # ----- windows ----------------------------------------------------------------------------------------

    def start_xterm(self, title, wm_class=None, args=()):
        argv = ["xterm", "-T", title]
        if wm_class:
            argv += ["-class", wm_class, "-name", wm_class]
        argv += list(args)
        popen = self._spawn("xterm", self._as_user(argv) if self.clients_as_user else argv)

        def mapped():
            self._fail_if_dead(popen, "xterm")
            r = self._run(["xdotool", "search", "--onlyvisible", "--pid", str(popen.pid)], check=False)
            ids = [int(x) for x in r.stdout.split()]
            if not self.wm:  # nobody sets WM_STATE: mapped is all there is
                return ids[0] if ids else None
            managed = [w for w in ids if "Normal" in self._run(["xprop", "-id", str(w), "WM_STATE"],
                                                                check=False).stdout]
            return managed[0] if managed else None
        window = self.wait_for(mapped, timeout=20, what=f"xterm '{title}' to be mapped")
        return popen, window

    def activate(self, window_id):
        """Activates through the window manager; without one, gives the window the input focus."""
        if not self.wm:
            self._run(["xdotool", "windowraise", str(window_id), "windowfocus", "--sync", str(window_id)])
            return
        self._run(["xdotool", "windowactivate", "--sync", str(window_id)])
        self.wait_for(lambda: self.active_window() == int(window_id), timeout=5,
                      what=f"window {window_id} to become active")

    def _root_property_window(self, name):
        r = self._run(["xprop", "-root", name], check=False)
        m = re.search(r"window id # (0x[0-9a-fA-F]+)", r.stdout)
        return int(m.group(1), 16) if m else 0

    def active_window(self):
        """_NET_ACTIVE_WINDOW of the root window; 0 when none (always without a window manager)."""
        return self._root_property_window("_NET_ACTIVE_WINDOW")

    def property(self, window_id, name):
        """(type name, bytes) of an 8-bit property, or None when it is absent or the window is gone."""
        r = self._run(["xprop", "-id", str(window_id), "-f", name, "8x", " = $0+\n", name], check=False)
        if r.returncode != 0:
            return None
        m = re.match(re.escape(name) + r"\(([^)]*)\)\s*=\s*(.*)$", r.stdout.strip(), re.S)
        if not m:
            return None  # "not found."
        values = [v.strip() for v in m.group(2).split(",") if v.strip()]
        return m.group(1), bytes(int(v, 16) for v in values)

    def visible_title(self, window_id):
        """The title the window manager shows in the window's frame (_NET_WM_VISIBLE_NAME, which icewm
        keeps), or None when it shows none."""
        value = self.property(window_id, "_NET_WM_VISIBLE_NAME")
        return value[1].decode("utf-8", errors="replace") if value else None

    def title(self, window_id):
        value = self.property(window_id, "_NET_WM_NAME")
        if value is not None:
            return value[1].decode("utf-8", errors="replace")
        value = self.property(window_id, "WM_NAME")
        if value is None:
            return ""
        kind, data = value
        if kind == "STRING":
            return data.decode("latin-1")
        if kind == "COMPOUND_TEXT":
            return decode_compound_text(data)
        return data.decode("utf-8", errors="replace")

    def find_windows(self, name=None, wm_class=None):
        argv = ["xdotool", "search", "--onlyvisible"]
        if name is not None and wm_class is not None:
            argv.append("--all")
        if name is not None:
            argv += ["--name", name]
        if wm_class is not None:
            argv += ["--class", wm_class]
        if name is None and wm_class is None:
            argv += ["--name", ""]
        r = self._run(argv, check=False)
        return [int(x) for x in r.stdout.split()]

    def window_geometry(self, window_id):
        r = self._run(["xdotool", "getwindowgeometry", "--shell", str(window_id)])
        values = dict(line.split("=", 1) for line in r.stdout.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y, button=1):
        self._run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", str(button)])

    def double_click(self, x, y, button=1):
        self._run(["xdotool", "mousemove", str(int(x)), str(int(y)),
                   "click", "--repeat", "2", "--delay", "80", str(button)])

    def _window_exists(self, window_id):
        return self._run(["xwininfo", "-id", str(window_id)], check=False).returncode == 0

    def key(self, window_id, keys):
        """Types key names (xdotool syntax, e.g. "ctrl+a" or ["Tab", "Return"]) into the window.
        The window is activated first, so the keys arrive as real (XTEST) key presses."""
        if isinstance(keys, str):
            keys = keys.split()
        if window_id:
            try:
                self.activate(window_id)
            except AssertionError:
                pass  # windows that refuse activation still get the keys sent to them
            r = self._run(["xdotool", "key", "--window", str(window_id), "--clearmodifiers", *keys], check=False)
            # A key that closes the window (Escape, Enter) leaves the key release and the restored modifiers
            # without a window: that BadWindow means the keys arrived, not that they failed.
            if r.returncode != 0 and not ("BadWindow" in r.stderr and not self._window_exists(window_id)):
                raise AssertionError(f"xdotool key --window {window_id} failed ({r.returncode}): {r.stderr.strip()}")
        else:
            self._run(["xdotool", "key", "--clearmodifiers", *keys])

    def type_text(self, window_id, text):
        if window_id:
            self.activate(window_id)
        self._run(["xdotool", "type", "--delay", "20", "--", text])

    def move_pointer(self, x, y):
        self._run(["xdotool", "mousemove", str(int(x)), str(int(y))])
        width, height = (int(v) for v in self.screen.split("x")[:2])
        if 0 <= x < width and 0 <= y < height:
            self.wait_for(lambda: self.pointer() == (int(x), int(y)), timeout=5,
                          what=f"the pointer to reach {x},{y}")

    def pointer(self):
        r = self._run(["xdotool", "getmouselocation", "--shell"])
        values = dict(line.split("=", 1) for line in r.stdout.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def tray_icons(self):
        """The windows docked in icewm's system tray: (window id, x, y, width, height), screen coordinates."""
        r = self._run(["xwininfo", "-root", "-tree"])
        pattern = re.compile(r"^(\s*)(0x[0-9a-fA-F]+) (.*?)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)\s*$")
        icons = []
        stack = []  # (indent, name) of the ancestors of the current line
        for line in r.stdout.splitlines():
            m = pattern.match(line)
            if not m:
                continue
            indent = len(m.group(1))
            while stack and stack[-1][0] >= indent:
                stack.pop()
            name = m.group(3)
            names = [n for _, n in stack]
            if names and names[-1].startswith('"YXTrayEmbedder"') and any(n.startswith('"SystemTray"') for n in names):
                icons.append((int(m.group(2), 16), int(m.group(8)), int(m.group(9)),
                               int(m.group(4)), int(m.group(5))))
            stack.append((indent, name))
        return icons

    def set_atom_property(self, window_id, name, atom_names):
        """Gives a window a property of type ATOM with the atoms named, e.g. a _NET_WM_WINDOW_TYPE list."""
        self._x.set_atom_list(int(window_id), name, list(atom_names))

    def tray_available(self):
        return self._x is not None and self._x.selection_owner("_NET_SYSTEM_TRAY_S0") != 0

    def screenshot(self, name):
        base = os.environ.get("HORALUME_BUILD_DIR")
        folder = (pathlib.Path(base) if base else pathlib.Path(tempfile.gettempdir()) / "horalume") / "screenshots"
        folder.mkdir(parents=True, exist_ok=True)
        path = folder / f"{name}.png"
        self._run(["import", "-display", self.display, "-window", "root", str(path)], timeout=60)
        return path

    # ----- sound ------------------------------------------------------------------------------------------

    def start_recording(self):
        """Starts recording the null sink's monitor; call .stop() on the result for the WAV path."""
        if not self.pulse:
            raise AssertionError("recording needs Desktop(pulse=True)")
        self._counter += 1
        return Recording(self, self.tmp / f"recording-{self._counter:02d}.wav")

    def record_sink(self, seconds):
        return self.start_recording().record_for(seconds)

    @staticmethod
    def peak(path):
        with wave.open(str(path), "rb") as wav:
            if wav.getsampwidth() != 2:
                raise AssertionError(f"{path}: only 16-bit recordings are measured")
            samples = array.array("h", wav.readframes(wav.getnframes()))
        if not samples:
            return 0.0
        return max(abs(s) for s in samples) / 32768.0

    # ----- session ----------------------------------------------------------------------------------------

    def logind_calls(self, path=LOGIND_PATH):
        """(method, args) of every call the logind mock object at `path` received, oldest first."""
        if not self.logind:
            raise AssertionError("logind_calls needs Desktop(logind=True)")
        r = self._run([SYSTEM_PYTHON, "-c", GET_CALLS_SCRIPT, self.system_bus_address, LOGIND_NAME, path])
        return [(method, args) for method, args in json.loads(r.stdout)]
