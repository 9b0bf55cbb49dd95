"""The desktop's part that drives and reads the X11 windows: xterms to stamp, activation, titles and
properties, the pointer and keys (xdotool, xprop, xwininfo), the system tray's icons and screenshots."""

import os
import pathlib
import re
import tempfile

from timing import wait_until
from xlib import decode_compound_text


class WindowsAccess:
    """Needs display, screen, wm, _x (an xlib.XDisplay), _run, _spawn, _as_user, _fail_if_dead (Desktop)."""

    # Whether foreign clients (xterm) run as the programs' user too, for a server that only it may reach.
    clients_as_user = False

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
        window = wait_until(mapped, timeout=20, what=f"xterm '{title}' to be mapped")
        return popen, window

    def activate(self, window_id):
        """Activates through the window manager; without one, gives the window the input focus."""
        if not self.wm:
            self._run(["xdotool", "windowraise", str(window_id), "windowfocus", "--sync", str(window_id)])
            return
        self._run(["xdotool", "windowactivate", "--sync", str(window_id)])
        wait_until(lambda: self.active_window() == int(window_id), timeout=5,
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

    # ----- monitors (RandR 1.5 monitors over parts of the one screen) -------------------------------------

    def set_monitor(self, name, x, y, w, h, output="none"):
        """Adds the monitor `name` at x, y of size w x h (replacing one of that name is refused by the server:
        remove it first). output: the RandR output it shows, "none" for a monitor of its own; the monitor
        that takes the screen's output "screen" replaces the whole-screen one."""
        self._run(["xrandr", "--setmonitor", name, f"{w}/{max(1, w // 4)}x{h}/{max(1, h // 4)}+{x}+{y}", output])
        wait_until(lambda: self.monitors().get(name) == (x, y, w, h), timeout=5, what=f"the monitor {name}")

    def remove_monitor(self, name):
        self._run(["xrandr", "--delmonitor", name])
        wait_until(lambda: name not in self.monitors(), timeout=5, what=f"the monitor {name} to go")

    def monitors(self):
        """{name: (x, y, width, height)} of the RandR monitors, in the server's order."""
        found = {}
        for line in self._run(["xrandr", "--listmonitors"]).stdout.splitlines():
            m = re.match(r"\s*\d+:\s+[+*]*(\S+)\s+(\d+)/\d+x(\d+)/\d+\+(-?\d+)\+(-?\d+)", line)
            if m:
                found[m.group(1)] = (int(m.group(4)), int(m.group(5)), int(m.group(2)), int(m.group(3)))
        return found

    def work_area(self, monitor):
        """The part of a monitor (x, y, w, h) the panels leave free: the monitor within the window manager's
        _NET_WORKAREA for the current workspace; the whole monitor where there is none."""
        r = self._run(["xprop", "-root", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP"], check=False).stdout
        areas = re.search(r"_NET_WORKAREA\(CARDINAL\) = ([\d, ]+)", r)
        current = re.search(r"_NET_CURRENT_DESKTOP\(CARDINAL\) = (\d+)", r)
        x, y, w, h = monitor
        if not areas:
            return monitor
        values = [int(v) for v in areas.group(1).split(",")]
        i = 4 * (int(current.group(1)) if current else 0)
        ax, ay, aw, ah = values[i:i + 4]
        left, top = max(x, ax), max(y, ay)
        right, bottom = min(x + w, ax + aw), min(y + h, ay + ah)
        return left, top, max(0, right - left), max(0, bottom - top)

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
            if r.returncode != 0:
                # xdotool stops at that BadWindow, so the release may not have been sent: a key left down
                # repeats into whichever window has the focus next (an alarm popup takes Escape as OK).
                self._run(["xdotool", "keyup", *keys], check=False)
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
            wait_until(lambda: self.pointer() == (int(x), int(y)), timeout=5,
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
