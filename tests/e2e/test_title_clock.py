"""Horlum's title clock on a real desktop: xterm windows are stamped, given their titles back, and adopt
their own new titles; the tray icon stops and starts the clock; the command-line switches, a second copy
and SIGTERM behave as users expect."""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, holds_for, scaled  # noqa: E402
from program_ui import CLOCK, TIME_ONLY, message_boxes  # noqa: E402

check = Checks()




def stamped(d, window, base):
    return re.fullmatch(re.escape(base) + CLOCK, d.title(window)) is not None


def wait_stamped(d, window, base, what, timeout=3.0):
    try:
        d.wait_for(lambda: stamped(d, window, base), timeout=timeout, what=what)
        return True
    except AssertionError:
        return False


def never_stamped(d, window, seconds=2.5):
    return holds_for(lambda: not re.search(CLOCK + "$", d.title(window)), seconds)


def stamp_of(title):
    """The clock text a stamped title ends with, or None."""
    m = re.search(CLOCK + "$", title)
    return m.group(0) if m else None


def horlum_icon(d):
    icons = d.tray_icons()
    return icons[0] if icons else None


def main_scenarios():
    with Desktop() as d:
        d.write_settings("Settings", dict(TIME_ONLY, DisabledClass_01="Quiet*"))
        _, alpha = d.start_xterm("Alpha", args=["-geometry", "60x10+40+40", "-e", "/bin/sh"])
        _, beta = d.start_xterm("Beta", args=["-geometry", "60x10+500+40", "-e", "/bin/sh"])
        _, unicode_term = d.start_xterm("Grüße – Ünïcode ✓", args=["-geometry", "60x10+40+300"])
        _, quiet = d.start_xterm("Quiet one", wm_class="QuietTerm", args=["-geometry", "60x10+500+300"])
        d.activate(alpha)
        horlum = d.start_program("Horlum")
        check(wait_stamped(d, alpha, "Alpha", "Alpha stamped"), "the active xterm is stamped within a second")
        d.wait_for(lambda: horlum_icon(d), timeout=10, what="Horlum's tray icon")
        d.screenshot("title-clock-stamped")

        # Another window comes to the front: the first gets its title back in the tick that stamps the second.
        d.activate(beta)
        d.wait_for(lambda: re.search(CLOCK + "$", d.title(beta)), timeout=3, what="Beta stamped")
        check(d.title(alpha) == "Alpha", "Alpha has its title back when Beta is stamped")
        check(stamped(d, beta, "Beta"), "Beta carries the clock")
        # icewm shows nothing once _NET_WM_NAME is deleted, until WM_NAME changes.
        check(d.reached(lambda: d.property(alpha, "_NET_WM_NAME") is None, timeout=3),
              "the _NET_WM_NAME Alpha never had is deleted again")
        check(d.reached(lambda: d.visible_title(alpha) == "Alpha", timeout=3),
              f"icewm shows Alpha's title given back: {d.visible_title(alpha)!r}")

        # xterm sets a title of its own (escape sequence printed in the terminal): it is adopted, not lost.
        # Enter goes just after a tick, so the title is set between two: one set in the very moment a tick's
        # write is on its way to the server is overwritten, as the clock cannot have heard of it.
        d.type_text(beta, "printf '\\033]2;Renamed by the app\\007'")
        shown = d.title(beta)
        d.wait_for(lambda: d.title(beta) != shown, timeout=3, interval=0.01, what="the next tick's stamp")
        d.type_text(0, "\n")
        check(wait_stamped(d, beta, "Renamed by the app", "Beta's own new title stamped"),
              "a title the application sets itself is adopted")
        d.activate(alpha)
        check(wait_stamped(d, alpha, "Alpha", "Alpha stamped again"), "Alpha stamped again")
        check(d.title(beta) == "Renamed by the app", "Beta gets its own new title back")

        # A listed class is never stamped; the last stamped window gets its title back.
        d.activate(quiet)
        check(never_stamped(d, quiet), "a class matching DisabledClass_01 is never stamped")
        check(d.title(alpha) == "Alpha", "leaving for an excluded window gives the title back")

        # Non-ASCII characters survive stamping and give-back.
        d.activate(unicode_term)
        check(wait_stamped(d, unicode_term, "Grüße – Ünïcode ✓", "non-ASCII title stamped"),
              "a non-ASCII title is stamped intact")
        d.screenshot("title-clock-unicode")

        # Left click on the tray icon: stop (title back, "disabled"), click again: run ("enabled").
        icon = horlum_icon(d)
        _, x, y, w, h = icon
        d.click(x + w // 2, y + h // 2)
        d.wait_for(lambda: d.title(unicode_term) == "Grüße – Ünïcode ✓", timeout=3, what="title back on stop")
        check(d.reached(lambda: d.read_setting("Settings", "Status") == "disabled", timeout=3),
              "stopping stores Status disabled")
        check(never_stamped(d, unicode_term, 1.5), "a stopped clock stamps nothing")
        d.screenshot("title-clock-stopped")
        d.click(x + w // 2, y + h // 2)
        check(wait_stamped(d, unicode_term, "Grüße – Ünïcode ✓", "stamped after restart"),
              "a second click starts the clock again")
        check(d.reached(lambda: d.read_setting("Settings", "Status") == "enabled", timeout=3),
              "starting stores Status enabled")

        # A second copy says so and ends; the first goes on.
        second = d.start_program("Horlum")
        try:
            box = d.wait_for(lambda: message_boxes(d, second), timeout=10, what="the second copy's message")[0]
            d.screenshot("title-clock-second-copy")
            d.activate(box)
            d.key(0, "Return")
            second.wait(timeout=scaled(10))
            check(second.returncode == 0, "the second copy ends after its message")
        except AssertionError as error:
            check(False, f"second copy: {error}")
        check(horlum.poll() is None, "the first copy keeps running")
        check(wait_stamped(d, unicode_term, "Grüße – Ünïcode ✓", "still stamping"), "the first copy still stamps")

        # SIGTERM: the stamped window gets its title back before the program ends.
        d.stop_program(horlum)
        check(d.title(unicode_term) == "Grüße – Ünïcode ✓", "SIGTERM gives the stamped title back")
        check(not d.tray_icons(), "the tray icon is gone after the program ended")


def switch_scenarios():
    # "/h": no tray icon, the clock runs.
    with Desktop() as d:
        d.write_settings("Settings", dict(TIME_ONLY, Status="disabled"))
        _, term = d.start_xterm("Hidden icon")
        d.activate(term)
        horlum = d.start_program("Horlum", ["/h", "/s"])
        check(wait_stamped(d, term, "Hidden icon", "stamped with /h"), "/h /s: the clock runs")
        check(not d.tray_icons(), "/h: no tray icon")
        d.stop_program(horlum)

    # "/s" with "Status" "disabled": icon shown, clock stopped.
    with Desktop() as d:
        d.write_settings("Settings", dict(TIME_ONLY, Status="disabled"))
        _, term = d.start_xterm("Starts stopped")
        d.activate(term)
        horlum = d.start_program("Horlum", ["/s"])
        d.wait_for(lambda: horlum_icon(d), timeout=10, what="the tray icon with /s")
        check(never_stamped(d, term), "/s with Status disabled starts stopped")
        check(d.read_setting("Settings", "Status") == "disabled", "start-up leaves Status as it was")
        d.stop_program(horlum)


def addon_scenario():
    # The switched-on desktop clock starts with Horlum, from the program folder, without taking the focus.
    with Desktop() as d:
        d.write_settings("Settings", dict(TIME_ONLY, AddOn_Twinface="1"))
        _, term = d.start_xterm("Keeps the focus")
        d.activate(term)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: d.find_windows(name="^Twinface"), timeout=10, what="the Twinface clock"),
              "Horlum starts the switched-on desktop clock")
        # Two ticks on the xterm after the desktop clock showed: a focus it were to take, it has taken.
        first = d.wait_for(lambda: stamp_of(d.title(term)), timeout=5, what="a stamp after the desktop clock showed")
        d.reached(lambda: stamp_of(d.title(term)) not in (None, first), timeout=5, what="the next tick")
        check(d.active_window() == term, "the desktop clock does not take the focus")
        check(wait_stamped(d, term, "Keeps the focus", "stamped beside the desktop clock"),
              "the active window is still stamped")
        d.stop_program(horlum)
        check(bool(d.find_windows(name="^Twinface")), "the desktop clock keeps running after Horlum ends")


main_scenarios()
switch_scenarios()
addon_scenario()
check.finish()
