"""Horlum and a desktop clock in a Wayland session: sway on its headless backend with XWayland, everything
run as an unprivileged user, what the compositor shows read with swaymsg. The first start tells the user
once which windows can show the clock. An XWayland xterm is stamped in the compositor's view; a click on
the tray item (a StatusNotifierItem host on the session bus) stops the clock and gives the title back, the
next starts it again; with the calendar open, where the pointer cannot be pulled back, a click activates it. A native Wayland window in front: nothing is stamped, the xterm is given back and the
tray tip says the window cannot show the clock; the xterm in front again is stamped again. Twinface starts
without taking the focus or a tile and stands at its chosen place."""

import os
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks  # noqa: E402
from program_ui import RUNNING_TIP, STAMPED  # noqa: E402
from tray_host import StatusNotifierHost, clicks_stop_and_start  # noqa: E402
from wayland_desktop import WaylandDesktop  # noqa: E402

check = Checks()

CLOCK = STAMPED
# A window the compositor is told never to give the focus to: once it shows among the compositor's windows,
# the compositor has taken in every window mapped before it.
MARKER = "horalume-marker"
WAYLAND_TIP = "The window in front belongs to a Wayland program: it cannot show the clock."
NATIVE_APP = "horalume.test.native"


def compositor_shows_plain(d, term, what):
    """The compositor's title of the xterm is its own again. wlroots ignores the deletion of _NET_WM_NAME
    and reads a property only once the news of its change reaches it: the plain title written there before
    the delete is what it must find."""
    check(d.reached(lambda: d.shown_title(term) == "Work", 5, what="the compositor's title plain"),
          f"{what}: the compositor shows the xterm's plain title ({d.shown_title(term)!r})")


def wayland_session(d):
    host = StatusNotifierHost(d)
    d.write_settings("Settings", {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1"})
    d.write_settings("AddOns", {"TF_Position": "Bottom/Right"})
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    own = {name: d.property(term, name) for name in ("WM_NAME", "_NET_WM_NAME")}
    horlum = d.start_program("Horlum", env=host.env)
    host.wait_for_item()

    # The first start in a Wayland session says once, in a box of its own, what the clock can stamp.
    notice = d.wait_for(lambda: next((v for v in d.views() if v.get("pid") == horlum.pid
                                      and v.get("name") == "Horalume"), None), timeout=15, what="the Wayland notice")
    check(d.read_setting("Settings", "_WaylandNoticeShown") == "1", "the notice is remembered as said")
    d.swaymsg(f"[con_id={notice['id']}] kill")
    d.wait_for(lambda: not any(v.get("pid") == horlum.pid for v in d.views()), timeout=10, what="the notice closed")

    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.shown_title(term) or ""), 10, what="the xterm stamped"),
          f"the XWayland xterm is stamped in the compositor's view ({d.shown_title(term)!r})")
    check(RUNNING_TIP in host.tooltip() and WAYLAND_TIP not in host.tooltip(),
          f"with the xterm in front the tip is the plain running one ({host.tooltip()!r})")

    # A click on the tray item stops the clock: the compositor shows the plain title; the next runs it again.
    clicks_stop_and_start(d, host, check, term, "Work", lambda: re.search(CLOCK, d.shown_title(term) or ""),
                          lambda: compositor_shows_plain(d, term, "after the click on the tray item"))

    # The calendar (a double click) open and the xterm in front: the pointer cannot be pulled back to the
    # calendar, so a click on the item asks the compositor to activate it (sway marks it urgent, or gives it
    # the focus when told to) and does nothing else.
    def term_ticking():
        found = re.search(CLOCK, d.shown_title(term) or "")
        return found.group(0) if found else None
    calendar = host.double_click(lambda: next((v for v in d.views() if v.get("pid") == horlum.pid), None),
                                 term_ticking)
    check(calendar.get("name") == "Horalume" and calendar.get("shell") == "xwayland",
          f"the calendar opens as an X11 window ({calendar.get('name')!r}, {calendar.get('shell')})")
    d.activate(term)
    d.wait_for(lambda: not (d.view_of_window(calendar["window"]) or {}).get("urgent"), timeout=5,
               what="the calendar not yet urgent")
    host.single_click()
    check(d.reached(lambda: (d.view_of_window(calendar["window"]) or {}).get("urgent")
                    or (d.view_of_window(calendar["window"]) or {}).get("focused"), 5, what="the calendar activated"),
          "with the calendar open a click on the item activates the calendar")
    check(d.read_setting("Settings", "Status") == "enabled", "and leaves the clock running")
    d.swaymsg(f"[con_id={calendar['id']}] kill")
    d.wait_for(lambda: d.view_of_window(calendar["window"]) is None, timeout=10, what="the calendar closed")
    d.activate(term)

    # A native Wayland window in front: XWayland has no active window, nothing is stamped, the xterm is
    # given back and the tip says why.
    native = d.start_command([os.environ["HORALUME_NATIVEWINDOW"], "Native", NATIVE_APP],
                             env={"QT_QPA_PLATFORM": "wayland"}, name="nativewindow")
    view = d.wait_for(lambda: d.view_named(NATIVE_APP), timeout=20, what="the native window mapped")
    d.focus_view(view["id"])
    check(d.reached(lambda: d.active_window() == 0, 5, what="no active X window"),
          "with the native window in front XWayland has no active window")
    check(d.reached(lambda: d.title(term) == "Work", 5, what="the xterm given back"),
          f"the xterm left is given back ({d.title(term)!r})")
    check(d.reached(lambda: WAYLAND_TIP in host.tooltip(), 5, what="the Wayland tip"),
          f"the tip says the window in front cannot show the clock ({host.tooltip()!r})")
    check((d.view_named(NATIVE_APP) or {}).get("name") == "Native", "the native window keeps its own title")
    compositor_shows_plain(d, term, "with the native window in front")

    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.shown_title(term) or ""), 5, what="the xterm stamped again"),
          f"the xterm in front again is stamped again ({d.shown_title(term)!r})")
    check(d.reached(lambda: WAYLAND_TIP not in host.tooltip() and RUNNING_TIP in host.tooltip(), 5,
                    what="the plain running tip"), "the tip is the plain running one again")
    d.stop_program(native)

    # Twinface: no focus, no tile, its chosen place (bottom right of the output).
    twinface = d.start_program("HorlumTF")

    def clock_window():
        ids = d.run(["xdotool", "search", "--onlyvisible", "--pid", str(twinface.pid)], check=False).stdout.split()
        return int(ids[0]) if ids else None
    clock = d.wait_for(clock_window, timeout=20, what="Twinface's window mapped")
    # What the compositor does with a new window it has done once it shows a window mapped after it.
    d.swaymsg(f'no_focus [title="^{MARKER}$"]')
    marker, marker_window = d.start_xterm(MARKER, args=["-geometry", "20x2"])
    d.wait_for(lambda: d.view_of_window(marker_window), timeout=10, what="the marker among the compositor's windows")
    d.stop_program(marker)
    d.wait_for(lambda: d.view_of_window(marker_window) is None, timeout=10, what="the marker gone")
    check(not any(v.get("pid") == twinface.pid for v in d.views()),
          f"Twinface takes no tile and no floating place among the windows ({[v.get('name') for v in d.views()]})")
    check((d.focused_view() or {}).get("window") == term and d.active_window() == term,
          "the focus stays on the xterm")
    x, y, w, h = d.window_geometry(clock)
    width, height = (int(v) for v in d.screen.split("x")[:2])
    check(width - 40 <= x + w <= width and height - 60 <= y + h <= height,
          f"Twinface stands at its chosen place, bottom right ({x},{y} {w}x{h})")
    check(re.search(CLOCK, d.shown_title(term) or ""), "the xterm keeps the clock beside Twinface")

    # Its menu still opens on a right click.
    before = set(d.run(["xdotool", "search", "--onlyvisible", "--pid", str(twinface.pid)]).stdout.split())
    d.click(x + w // 2, y + h // 2, button=3)
    check(d.reached(lambda: set(d.run(["xdotool", "search", "--onlyvisible", "--pid", str(twinface.pid)],
                                      check=False).stdout.split()) - before, 10, what="Twinface's menu"),
          "a right click opens Twinface's menu")
    d.run(["xdotool", "key", "Escape"], check=False)
    d.stop_program(twinface)
    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.shown_title(term) or ""), 5, what="the xterm stamped"),
          "the xterm is stamped when Horlum ends")
    d.stop_program(horlum)
    check(d.title(term) == "Work", "Horlum ending gives the title back")
    compositor_shows_plain(d, term, "after Horlum ended")
    left = {name: d.property(term, name) for name in ("WM_NAME", "_NET_WM_NAME")}
    check(left == own, f"the xterm has exactly its own title properties again: {left} (own: {own})")


with WaylandDesktop() as desktop:
    check.scenario(desktop, wayland_session)

check.finish()
