"""Horlum's preferences and window class picker on a real desktop, used as a user would: the preferences
open from the tray menu and suspend the title clock; OK puts the new settings into effect at the next tick
and stores them; the class picker finds an xterm's class, which pasted into a class box keeps that xterm
free of the clock; Cancel changes nothing in the settings file and the clock runs again."""

import os
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, eventually, holds_for, scaled  # noqa: E402
from preferences_ui import click_control, close_preferences, horlum_windows, open_preferences  # noqa: E402

check = Checks()

TIPPROBE = os.environ.get("HORALUME_TIPPROBE", "")
PICKER = "^Horalume - Get Class Name$"
TIME = r"\d\d:\d\d:\d\d"


def window_picture(d, window, name):
    path = d.tmp / f"{name}.png"
    d.run(["import", "-display", d.display, "-window", str(window), path], timeout=60)
    return path


def window_pixels(d, window):
    """What the window shows now, as raw RGB bytes."""
    return subprocess.run(["import", "-display", d.display, "-window", str(window), "-depth", "8", "rgb:-"],
                          env=d.env, capture_output=True, timeout=scaled(60)).stdout


def tips(d, horlum):
    """Horlum's tool tips showing."""
    return {w for w in horlum_windows(d, horlum)
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" in d.run(["xprop", "-id", str(w), "_NET_WM_WINDOW_TYPE"],
                                                      check=False).stdout}


def tray_tip_matches(d, horlum, icon, text):
    """Hovers over the tray icon and compares the tip it shows, pixel by pixel, with `text` shown as a tip
    by tipprobe: the same Qt draws both, so only the same text gives the same picture."""
    _, ix, iy, iw, ih = icon
    d.move_pointer(640, 300)  # the pointer must come onto the icon for the tip to show
    d.wait_for(lambda: not tips(d, horlum), timeout=5, what="no tip of Horlum showing")
    before = horlum_windows(d, horlum)
    d.move_pointer(ix + iw // 2, iy + ih // 2)
    tip = d.wait_for(lambda: horlum_windows(d, horlum) - before, timeout=8, what="the tray icon's tip")
    tip = next(iter(tip))
    shown = window_picture(d, tip, "tray-tip")
    probe = d.start_command([TIPPROBE, text, "300", "300"])
    reference = d.wait_for(lambda: d.run(["xdotool", "search", "--onlyvisible", "--pid", str(probe.pid)],
                                         check=False).stdout.split(), timeout=8, what="tipprobe's tip")[0]
    expected = window_picture(d, reference, "expected-tip")
    d.stop_program(probe)
    d.move_pointer(640, 300)
    r = d.run(["compare", "-metric", "AE", shown, expected, "null:"], check=False)
    return r.returncode == 0 and r.stderr.strip() == "0"


def stamped_as(d, window, pattern):
    return re.fullmatch(pattern, d.title(window)) is not None


def never_stamped(d, window, title, seconds=2.5):
    return holds_for(lambda: d.title(window) == title, seconds)


with Desktop() as d:
    d.write_settings("Settings", {"DateTime": "3", "Status": "enabled"})
    _, work = d.start_xterm("Work", args=["-geometry", "60x8+40+40"])
    _, other = d.start_xterm("Other", wm_class="OtherTerm", args=["-geometry", "60x8+820+40"])
    d.activate(work)
    horlum = d.start_program("Horlum")
    icon = d.wait_for(lambda: d.tray_icons(), timeout=10, what="Horlum's tray icon")[0]
    d.wait_for(lambda: d.title(work).startswith("Work   "), timeout=5, what="Work stamped")
    d.wait_for(lambda: d.read_setting("Settings", "_ExePath"), timeout=5, what="Horlum's start-up write")

    # Opening the preferences suspends the clock: the title comes back at once and the tip says so.
    prefs = open_preferences(d, horlum, icon)
    check(eventually(lambda: d.title(work) == "Work", timeout=1.0),
          f"opening the preferences gives the stamped title back at once: {d.title(work)!r}")
    check(never_stamped(d, work, "Work", 1.5), "no title is stamped while the preferences are open")
    check(tray_tip_matches(d, horlum, icon, "Horalume - Temporary disabled"),
          "the tray tip says \"Horalume - Temporary disabled\"")
    d.activate(prefs)

    # Time only, with the second clock and the week number: the next title has exactly that shape.
    for name in ("DateTime2", "SecClockChecked", "WeekChecked"):
        click_control(d, prefs, name)
    d.screenshot("preferences-edited")
    close_preferences(d, prefs, "OKButton")
    d.activate(work)
    shape = rf"Work   ({TIME}) - \[({TIME})\] - KW \d{{1,2}}"
    try:
        d.wait_for(lambda: stamped_as(d, work, shape), timeout=3, what="the new clock shape on Work")
        m = re.fullmatch(shape, d.title(work))
        check(m is not None and m.group(1) == m.group(2),
              f"the time, the second clock (offset 00:00) and the week number are stamped: {d.title(work)!r}")
    except AssertionError as error:
        check(False, f"{error}: {d.title(work)!r}")
    stored = {key: d.read_setting("Settings", key) for key in
              ("DateTime", "AddSecClock", "AddWeek", "FormTime", "SecClockDiff_", "SecClockDiffH", "WeekPre",
               "DisabledClass_10", "AddOn_Twinface", "Status")}
    check(stored == {"DateTime": "2", "AddSecClock": "1", "AddWeek": "1", "FormTime": "2", "SecClockDiff_": "+",
                     "SecClockDiffH": "00", "WeekPre": "1", "DisabledClass_10": "", "AddOn_Twinface": "0",
                     "Status": "enabled"},
          f"OK stored every key of the dialog: {stored}")

    # Get Class Name: the pointer over Work's title bar, Enter; the class is on the clipboard, and pasted
    # into a class box it keeps Work free of the clock while another class is still stamped.
    prefs = open_preferences(d, horlum, icon)
    click_control(d, prefs, "ClassCheckButton")
    picker = d.wait_for(lambda: d.find_windows(name=PICKER), timeout=5, what="the class picker")[0]
    d.wait_for(lambda: d.active_window() == picker, timeout=5, what="the class picker in front")
    shown = d.wait_for(lambda: window_pixels(d, picker), timeout=5, what="the class picker's picture")
    wx, wy, ww, _ = d.window_geometry(work)
    d.move_pointer(wx + ww // 2, wy - 8)
    d.wait_for(lambda: d.active_window() == picker, timeout=5, what="the class picker in front")
    # The picker shows the class of the window under the pointer at its next tick: its picture changes.
    # (The clipboard below is the check.)
    d.wait_for(lambda: window_pixels(d, picker) != shown, timeout=5, what="the picker to show the new class")
    d.screenshot("class-picker")
    d.key(0, "Return")
    d.wait_for(lambda: not d.find_windows(name=PICKER), timeout=5, what="Enter to close the picker")
    clipboard = d.run(["xclip", "-o", "-selection", "clipboard"], check=False).stdout
    check(clipboard == "XTerm", f"Enter put the class under the pointer on the clipboard: {clipboard!r}")
    d.wait_for(lambda: d.active_window() == prefs, timeout=5, what="back in the preferences")
    click_control(d, prefs, "DisWinText01")
    d.key(0, "ctrl+v")
    close_preferences(d, prefs, "OKButton")
    check(d.read_setting("Settings", "DisabledClass_01") == "XTerm", "the pasted class is stored")
    d.activate(work)
    check(never_stamped(d, work, "Work"), "an xterm of the pasted class is no longer stamped")
    d.activate(other)
    check(eventually(lambda: stamped_as(d, other, rf"Other   {TIME} - \[{TIME}\] - KW \d{{1,2}}"), timeout=3),
          f"a window of another class still is: {d.title(other)!r}")

    # Cancel after changes: the settings file stays byte for byte as it was, and the clock runs again.
    before = d.settings_path().read_bytes()
    prefs = open_preferences(d, horlum, icon)
    d.wait_for(lambda: d.title(other) == "Other", timeout=1.0, what="Other's own title")
    for name in ("DateTime1", "WeekChecked"):
        click_control(d, prefs, name)
    click_control(d, prefs, "DisWinText02")
    d.type_text(0, "Nothing")
    close_preferences(d, prefs, "CancelButton")
    d.activate(other)
    check(eventually(lambda: stamped_as(d, other, rf"Other   {TIME} - \[{TIME}\] - KW \d{{1,2}}"), timeout=3),
          f"after Cancel the clock runs again with the settings it had: {d.title(other)!r}")
    check(d.settings_path().read_bytes() == before, "Cancel leaves the settings file byte for byte as it was")
    d.stop_program(horlum)

check.finish()
