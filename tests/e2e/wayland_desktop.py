"""A private Wayland session for end-to-end tests: sway on its headless backend with XWayland, everything
run as an unprivileged user (sway refuses root), beside harness.Desktop's Xvfb and icewm.

    from wayland_desktop import WaylandDesktop
    with WaylandDesktop() as d:
        xterm, window = d.start_xterm("work")     # an X11 client through XWayland
        d.view_of_window(window)["name"]          # the title the compositor shows for it

The programs see WAYLAND_DISPLAY, DISPLAY (XWayland) and XDG_SESSION_TYPE=wayland, as in a desktop's
Wayland session. What the compositor shows is read with `swaymsg -t get_tree`.
"""

import json
import pathlib

from harness import Desktop
from xlib import XDisplay

SWAY_CONFIG = """\
xwayland force
output HEADLESS-1 resolution {width}x{height} position 0 0
default_border normal
"""


class WaylandDesktop(Desktop):
    clients_as_user = True

    def __init__(self, user="nobody", env=None, screen="1280x800x24"):
        # wm=True: the compositor is the X11 window manager too (it sets WM_STATE on the windows it maps).
        super().__init__(wm=True, pulse=False, logind=False, env=env, screen=screen, tray=False, user=user)
        self.swaysock = None
        self.wayland_display = None

    def _start_display(self):
        runtime = pathlib.Path(self.env["XDG_RUNTIME_DIR"])
        width, height = self.screen.split("x")[:2]
        config = self.tmp / "sway.conf"
        config.write_text(SWAY_CONFIG.format(width=width, height=height))
        config.chmod(0o644)
        env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        popen = self._spawn("sway", self._as_user(["sway", "--config", str(config)]), env=env)

        def sockets():
            self._fail_if_dead(popen, "sway")
            ipc = [p for p in runtime.glob(f"sway-ipc.*.{popen.pid}.sock") if p.is_socket()]
            wayland = [p for p in runtime.glob("wayland-*") if p.is_socket()]
            return (ipc[0], wayland[0]) if ipc and wayland else None
        ipc, wayland = self.wait_for(sockets, timeout=30, what="sway's IPC and Wayland sockets")
        self.swaysock = str(ipc)
        self.wayland_display = wayland.name
        self.env.update(SWAYSOCK=self.swaysock, WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland")

        # XWayland's display is known to sway's children only: one of them tells it.
        display_file = self.tmp / "home" / "xwayland-display"
        self.swaymsg(f"exec printf %s \"$DISPLAY\" > {display_file}")
        self.display = self.wait_for(lambda: display_file.exists() and display_file.read_text().strip(),
                                     timeout=30, what="sway to tell XWayland's display")
        self.env["DISPLAY"] = self.display
        # XWayland lets only its own user in; the test's tools (xprop, xdotool) run as root.
        self.wait_for(lambda: self._run(self._as_user(["xhost", "+si:localuser:root"]), check=False).returncode == 0,
                      timeout=30, what="XWayland to let the test's tools in")
        self.wait_for(lambda: self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).returncode == 0
                      and self._root_property_window("_NET_SUPPORTING_WM_CHECK"),
                      timeout=30, what="XWayland and its window manager")
        self._x = XDisplay(self.display)

    # ----- the compositor's view --------------------------------------------------------------------------

    def swaymsg(self, *words, kind=None):
        argv = ["swaymsg", "-s", self.swaysock, "--raw"]
        if kind:
            argv += ["-t", kind]
        r = self._run([*argv, *words], check=False)
        if r.returncode != 0:
            raise AssertionError(f"swaymsg {' '.join(words)} failed: {r.stdout.strip()} {r.stderr.strip()}")
        return json.loads(r.stdout) if r.stdout.strip() else None

    def views(self):
        """Every window the compositor manages, each a get_tree node with "floating" added."""
        found = []

        def walk(node, floating):
            if node.get("type") in ("con", "floating_con") and not node.get("nodes") and not node.get(
                    "floating_nodes") and (node.get("pid") or node.get("window") or node.get("app_id")):
                found.append(dict(node, floating=floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(self.swaymsg(kind="get_tree"), False)
        return found

    def view_of_window(self, window_id):
        """The compositor's node for an X11 window (by its X window id), or None."""
        return next((v for v in self.views() if v.get("window") == int(window_id)), None)

    def view_named(self, app_id):
        """The compositor's node for a native Wayland window of that app_id, or None."""
        return next((v for v in self.views() if v.get("app_id") == app_id), None)

    def focused_view(self):
        return next((v for v in self.views() if v.get("focused")), None)

    def shown_title(self, window_id):
        view = self.view_of_window(window_id)
        return None if view is None else view.get("name")

    def activate(self, window_id):
        """Focuses an X11 window through the compositor, as a click on it would."""
        self.swaymsg(f"[id={int(window_id)}] focus")
        self.wait_for(lambda: (self.focused_view() or {}).get("window") == int(window_id)
                      and self.active_window() == int(window_id), timeout=10,
                      what=f"window {window_id} to have the focus")

    def focus_view(self, con_id):
        self.swaymsg(f"[con_id={int(con_id)}] focus")
        self.wait_for(lambda: (self.focused_view() or {}).get("id") == int(con_id), timeout=10,
                      what=f"view {con_id} to have the focus")
