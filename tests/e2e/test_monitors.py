"""Horalume on a desktop of three monitors: RandR monitors over one large Xvfb screen, a laptop panel (the
primary one), a larger monitor beside it and a third below it. A desktop clock stands at each corner of
the monitor its "TF_Monitor" names, within that monitor's work area (also where the window manager
publishes one for each monitor, and when it does so anew); the monitors are unplugged, plugged
in again and resized while the clocks run, and every clock is placed again within a second, on its own
monitor while it is there and on the primary one while it is not, never outside every monitor; the
clock menu's "Primary" brings a clock back to the primary monitor and a monitor's name takes it there. The preferences and an alarm popup
open on the monitor that holds the pointer, and the popup that follows cascades on that same monitor
although the pointer has moved on."""

import pathlib
import re
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import (LEAD_SECONDS, POPUP_TITLE, MovableClock, alarm_keys, clock_of,  # noqa: E402
                       fresh_settings, seconds_of)
from harness import Checks, Desktop, scaled, within  # noqa: E402
from preferences_ui import PREFERENCES  # noqa: E402

SCREEN = "3200x1520x24"
LAPTOP = ("eDP-1", 0, 0, 1280, 800)
BESIDE = ("HDMI-1", 1280, 0, 1920, 1080)
BELOW = ("DP-2", 0, 800, 1280, 720)
CORNERS = ("Top/Left", "Top/Right", "Bottom/Left", "Bottom/Right")
# How soon after a monitor change every clock must stand at its new place.
FOLLOW_SECONDS = 1.0

check = Checks()


def rect(monitor):
    return monitor[1:]


def near(actual, expected, slack=1.0):
    return abs(actual - expected) <= slack


def at_position(d, window, monitor, position):
    """Whether the window stands where `position` puts it within the monitor's work area: 100 twips
    (7 pixels) from the sides, 350 (23) from the top, 450 (30) from the bottom."""
    x, y, w, h = d.window_geometry(window)
    ax, ay, aw, ah = d.work_area(rect(monitor))
    row, column = position.split("/")
    across = {"Left": near(x, ax + 7), "Right": near(x + w, ax + aw - 7),
              "Centered": near(x + w / 2, ax + aw / 2, 1.5)}[column]
    down = {"Top": near(y, ay + 23), "Bottom": near(y + h, ay + ah - 30),
            "Middle": near(y + h / 2, ay + ah / 2, 1.5)}[row]
    return across and down


def on_some_monitor(d, window):
    x, y, w, h = d.window_geometry(window)
    return any(x < mx + mw and mx < x + w and y < my + mh and my < y + h
               for mx, my, mw, mh in d.monitors().values())


def clock_window(d, title):
    return d.wait_for(lambda: d.find_windows(name=f"^{title}$"), timeout=15, what=f"the {title} window")[0]


def follows(d, expectations, what):
    """Whether every (window, monitor, position) comes to hold, and the seconds that took."""
    start = time.monotonic()
    reached = d.reached(lambda: all(at_position(d, *e) for e in expectations), timeout=10, what=what)
    return bool(reached), time.monotonic() - start


def placed_in_time(d, expectations, what):
    reached, took = follows(d, expectations, what)
    print(f"measured: {what}: {took:.2f} s", flush=True)
    where = [d.window_geometry(e[0]) for e in expectations]
    check(reached and within(took, FOLLOW_SECONDS), f"{what} within a second ({took:.2f} s, {where})")


def outer_rect(d, window):
    props = d.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"]).stdout
    m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", props)
    left, right, top, bottom = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
    x, y, w, h = d.window_geometry(window)
    return x - left, y - top, w + left + right, h + top + bottom


def inside(outer, area):
    x, y, w, h = outer
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


def centred_on(outer, monitor, slack=2):
    x, y, w, h = outer
    mx, my, mw, mh = rect(monitor)
    return near(x + w / 2, mx + mw / 2, slack) and near(y + h / 2, my + mh / 2, slack)


with Desktop(screen=SCREEN, monitors=(LAPTOP, BESIDE, BELOW)) as d:
    monitors = d.monitors()
    check(set(monitors) == {"eDP-1", "HDMI-1", "DP-2"}, f"three monitors: {monitors}")
    measured_area = {m[0]: d.work_area(rect(m)) for m in (LAPTOP, BESIDE, BELOW)}
    print("measured: work areas", measured_area, flush=True)

    # ----- a clock on the second monitor, at each corner -----------------------------------------------------
    for corner in CORNERS:
        d.write_settings("AddOns", {"TF_Monitor": "HDMI-1", "TF_Position": corner})
        twinface = d.start_program("HorlumTF")
        window = clock_window(d, "Twinface")
        check(d.reached(lambda: at_position(d, window, BESIDE, corner), timeout=5, what=f"Twinface at {corner}"),
              f"Twinface at {corner} of HDMI-1: {d.window_geometry(window)}, work area {measured_area['HDMI-1']}")
        if corner == "Bottom/Right":
            d.screenshot("monitors_clock_bottom_right_of_second")
        d.stop_program(twinface)
        d.wait_for(lambda: not d.find_windows(name="^Twinface$"), timeout=5, what="Twinface to end")

    # ----- a work area for each monitor, as GNOME and Xfce publish them: a panel on the laptop only -----------
    d.write_settings("AddOns", {"TF_Monitor": "", "TF_Position": "Bottom/Right"})
    twinface = d.start_program("HorlumTF")
    window = clock_window(d, "Twinface")

    def at_bottom_right_above(panel_top):
        x, y, w, h = d.window_geometry(window)
        return near(x + w, 1280 - 7) and near(y + h, panel_top - 30)
    # Without areas of its own, the laptop's is what _NET_WORKAREA leaves of it.
    _, laptop_top, _, laptop_height = d.work_area(rect(LAPTOP))
    laptop_bottom = laptop_top + laptop_height
    check(d.reached(lambda: at_bottom_right_above(laptop_bottom), timeout=5, what="Twinface at the laptop's bottom right"),
          f"Twinface at the bottom right of the laptop: {d.window_geometry(window)}")
    per_monitor = [0, 0, 1280, 740, 1280, 0, 1920, 1080, 0, 800, 1280, 720]
    d.run(["xprop", "-root", "-f", "_GTK_WORKAREAS_D0", "32c", "-set", "_GTK_WORKAREAS_D0",
           ",".join(map(str, per_monitor))])
    start = time.monotonic()
    moved = d.reached(lambda: at_bottom_right_above(740), timeout=5, what="Twinface above the laptop's panel")
    took = time.monotonic() - start
    check(moved and within(took, FOLLOW_SECONDS),
          f"a panel published for the laptop alone moves Twinface above it within a second ({took:.2f} s, "
          f"{d.window_geometry(window)})")
    d.run(["xprop", "-root", "-remove", "_GTK_WORKAREAS_D0"])
    check(d.reached(lambda: at_bottom_right_above(laptop_bottom), timeout=5, what="Twinface back at the bottom"),
          f"the panel gone, Twinface goes down again: {d.window_geometry(window)}")
    d.stop_program(twinface)
    d.wait_for(lambda: not d.find_windows(name="^Twinface$"), timeout=5, what="Twinface to end")

    # ----- three clocks on two monitors; monitors unplugged, plugged in and resized --------------------------
    d.write_settings("AddOns", {"TF_Monitor": "HDMI-1", "TF_Position": "Bottom/Right",
                                "CF_Monitor": "HDMI-1", "CF_Position": "Top/Left",
                                "HF_Monitor": "DP-2", "HF_Position": "Bottom/Right"})
    programs = {title: d.start_program(program) for title, program in
                (("Twinface", "HorlumTF"), ("Calface", "HorlumCF"), ("Horaface", "HorlumHF"))}
    tf, cf, hf = (clock_window(d, title) for title in ("Twinface", "Calface", "Horaface"))
    reached, _ = follows(d, [(tf, BESIDE, "Bottom/Right"), (cf, BESIDE, "Top/Left"), (hf, BELOW, "Bottom/Right")],
                         "the three clocks at their places")
    check(reached, "Twinface and Calface on HDMI-1, Horaface on DP-2: "
                   f"{[d.window_geometry(w) for w in (tf, cf, hf)]}")

    d.remove_monitor("HDMI-1")
    placed_in_time(d, [(tf, LAPTOP, "Bottom/Right"), (cf, LAPTOP, "Top/Left")],
                   "the clocks of the unplugged HDMI-1 on the primary monitor")
    check(at_position(d, hf, BELOW, "Bottom/Right"), "Horaface stays on DP-2")
    check(all(on_some_monitor(d, w) for w in (tf, cf, hf)), "no clock is left outside every monitor")
    check(d.read_setting("AddOns", "TF_Monitor") == "HDMI-1", "the choice of HDMI-1 is kept while it is away")
    d.screenshot("monitors_second_unplugged")

    d.set_monitor(*BESIDE)
    placed_in_time(d, [(tf, BESIDE, "Bottom/Right"), (cf, BESIDE, "Top/Left")], "the clocks back on HDMI-1")

    # A new mode: the monitor goes and comes back smaller (the server replaces no monitor in place).
    smaller = ("HDMI-1", 1280, 0, 1600, 900)
    d.remove_monitor("HDMI-1")
    d.set_monitor(*smaller)
    placed_in_time(d, [(tf, smaller, "Bottom/Right"), (cf, smaller, "Top/Left")],
                   "the clocks at their corners of HDMI-1 at 1600x900")

    d.remove_monitor("DP-2")
    placed_in_time(d, [(hf, LAPTOP, "Bottom/Right")], "Horaface off the unplugged DP-2, on the primary monitor")
    check(all(on_some_monitor(d, w) for w in (tf, cf, hf)), "still no clock outside every monitor")
    d.set_monitor(*BELOW)
    placed_in_time(d, [(hf, BELOW, "Bottom/Right")], "Horaface back on DP-2")

    # ----- the menu: "Primary", then a monitor by its name ------------------------------------------------------
    def open_monitor_submenu():
        x, y, w, h = d.window_geometry(tf)
        before = set(d.find_windows(wm_class="HorlumTF"))
        d.click(x + 20, y + h // 2, button=3)
        d.wait_for(lambda: set(d.find_windows(wm_class="HorlumTF")) - before, timeout=5, what="the clock menu")
        time.sleep(0.2)  # the menu takes keys once it has grabbed the pointer
        shown = set(d.find_windows(wm_class="HorlumTF"))
        d.key(0, ["m"])  # "&Monitor"
        submenu = next(iter(d.wait_for(lambda: set(d.find_windows(wm_class="HorlumTF")) - shown, timeout=5,
                                       what="the monitor submenu")))
        return d.window_geometry(submenu)

    # Four items: "Primary" and the three monitors; the first is "Primary".
    sx, sy, sw, sh = open_monitor_submenu()
    d.screenshot("monitors_clock_menu")
    d.click(sx + sw // 2, sy + sh / 8)
    d.wait_for(lambda: d.read_setting("AddOns", "TF_Monitor") == "", timeout=5, what='"TF_Monitor" emptied')
    check(d.read_setting("AddOns", "TF_Monitor") == "", '"Primary" stores an empty "TF_Monitor"')
    reached, _ = follows(d, [(tf, LAPTOP, "Bottom/Right")], "Twinface on the primary monitor")
    check(reached, f"Twinface moved to the primary monitor by its menu: {d.window_geometry(tf)}")
    # The last item is a monitor other than the primary one: its name is stored and the clock goes there.
    d.wait_for(lambda: d.find_windows(wm_class="HorlumTF") == [tf], timeout=5, what="the menu to close")
    sx, sy, sw, sh = open_monitor_submenu()
    d.click(sx + sw // 2, sy + sh * 7 / 8)
    d.wait_for(lambda: d.read_setting("AddOns", "TF_Monitor") not in ("", None), timeout=5,
               what='"TF_Monitor" to name a monitor')
    name = d.read_setting("AddOns", "TF_Monitor")
    target = {m[0]: m for m in (smaller, BELOW)}.get(name)
    check(target is not None, f"the last item stores the name of a monitor other than the primary: {name!r}")
    if target:
        reached, _ = follows(d, [(tf, target, "Bottom/Right")], f"Twinface on {name}")
        check(reached, f"Twinface moved to {name} by its menu: {d.window_geometry(tf)}")
    for title, popen in programs.items():
        check(popen.poll() is None, f"{title} still runs")
        d.stop_program(popen)

    # ----- an alarm popup opens where the pointer is, and the next one cascades on that monitor ---------------
    clock = MovableClock(d)
    clock.set_to(clock_of(seconds_of("07:30:00") - LEAD_SECONDS))
    fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", "First"), **alarm_keys(2, "07", "30", "Second")))
    d.move_pointer(640, 800 + 360)  # on DP-2
    horlum = d.start_program("Horlum", env=clock.env)
    popup = f"^{re.escape(POPUP_TITLE)}"
    first = d.wait_for(lambda: d.find_windows(name=popup), timeout=LEAD_SECONDS + 10, what="the first alarm popup")[0]
    # The popup that follows comes a second later: the pointer moves on to the primary monitor meanwhile.
    d.move_pointer(640, 400)
    d.wait_for(lambda: len(d.find_windows(name=popup)) >= 2, timeout=10, what="the second alarm popup")
    second = next(p for p in d.find_windows(name=popup) if p != first)
    below_area = d.work_area(rect(BELOW))
    d.reached(lambda: inside(outer_rect(d, first), below_area), timeout=5, what="the first popup on DP-2")
    one, two = outer_rect(d, first), outer_rect(d, second)
    print(f"measured: popups {one} and {two}, DP-2 work area {below_area}", flush=True)
    check(inside(one, below_area) and centred_on(one, BELOW),
          f"the first popup opens centred on the pointer's monitor DP-2: {one}")
    check(inside(two, below_area), f"the second popup stays on DP-2 although the pointer moved on: {two}")
    check(two[0] > one[0] and two[1] > one[1] and two[0] - one[0] == two[1] - one[1],
          f"the second popup cascades from the first: {one} -> {two}")
    d.screenshot("monitors_popups")
    check(horlum.poll() is None, "Horlum still runs")
    d.stop_program(horlum)

    # ----- the preferences open where the pointer is -----------------------------------------------------------
    d.move_pointer(1280 + 800, 450)  # on HDMI-1, now 1600x900
    horlum = d.start_program("Horlum", args=["/p"])
    prefs = d.wait_for(lambda: d.find_windows(name=PREFERENCES), timeout=15, what="the preferences")[0]
    d.reached(lambda: inside(outer_rect(d, prefs), rect(smaller)), timeout=5, what="the preferences on HDMI-1")
    # Centred by its own size: the frame is not known yet when it is placed.
    check(inside(outer_rect(d, prefs), rect(smaller)) and centred_on(outer_rect(d, prefs), smaller, slack=20),
          f"the preferences open on the pointer's monitor HDMI-1: {outer_rect(d, prefs)}")
    d.screenshot("monitors_preferences")

check.finish()
