"""Horlum on the trays most Linux desktops offer besides the XEmbed one. A StatusNotifierItem host (a stand-in
on a private session bus speaking the real protocol): one Activate stops and starts the clock, two within the
double-click interval open the calendar and leave the clock running, the exported menu lists every item with
the alarm captions and marks, an alarm switch clicked there is stored and its mark follows, Preferences
opens the dialog, and while it is open the host's clicks pull the pointer to it and the menu opens nothing
more; Exit ends the program. A desktop with no tray at all: the clock runs, the user is told in a window,
"Horlum /p" opens the preferences, also in the running copy, and a tray added later gets the icon."""

import pathlib
import re
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402
from preferences_ui import PREFERENCES, close_preferences  # noqa: E402
from tray_host import StatusNotifierHost  # noqa: E402

check = Checks()

CLOCK = r"   \d\d:\d\d:\d\d$"
RUNNING_TIP = "Horalume - LeftClick: Stop / RightClick: Menu"
STOPPED_TIP = "Horalume - LeftClick: Run / RightClick: Menu"


def near_centre(d, window):
    x, y, w, h = d.window_geometry(window)
    px, py = d.pointer()
    return abs(px - (x + w // 2)) <= 12 and abs(py - (y + h // 2)) <= 16


def horlum_dialogs(d, horlum, title):
    """Horlum's top-level windows titled `title` that are dialogs (message boxes)."""
    r = d.run(["xdotool", "search", "--onlyvisible", "--pid", str(horlum.pid)], check=False)
    return [int(w) for w in r.stdout.split() if d.title(int(w)) == title and "_NET_WM_WINDOW_TYPE_DIALOG" in
            d.run(["xprop", "-id", w, "_NET_WM_WINDOW_TYPE"], check=False).stdout]


def stamp_time(d):
    d.write_settings("Settings", {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1"})


def status_notifier_host(d):
    host = StatusNotifierHost(d)
    stamp_time(d)
    d.write_settings("Alarms", {"AlarmTimeH1": "07", "AlarmTimeM1": "30"})
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    horlum = d.start_program("Horlum", env=host.env)
    host.wait_for_item()
    d.wait_for(lambda: re.search(CLOCK, d.title(term)), timeout=10, what="the xterm stamped")
    check(not d.tray_icons(), "with a StatusNotifierItem host the icon is not docked in the XEmbed tray")
    check(str(host.item_property("Menu")) != "/NO_DBUSMENU", "the item exports its menu")
    check(RUNNING_TIP in host.tooltip(), f"the running tip reaches the host ({host.tooltip()!r})")
    running_icon = host.icon_pixmaps()
    check(running_icon and running_icon[0][0] > 0, "the icon's pixels reach the host")

    # One click stops the clock (title given back), the next starts it again.
    host.activate()
    check(d.reached(lambda: d.read_setting("Settings", "Status") == "disabled", 5, what="Status disabled"),
          "one Activate stops the clock")
    check(d.reached(lambda: d.title(term) == "Work", 5, what="the title given back"), "stopping gives the title back")
    check(d.reached(lambda: STOPPED_TIP in host.tooltip(), 5, what="the stopped tip"), "the stopped tip reaches the host")
    check(host.icon_pixmaps() != running_icon, "the stopped icon reaches the host")
    time.sleep(0.5)  # the next click is a click of its own, not the second of a double click
    host.activate()
    check(d.reached(lambda: d.read_setting("Settings", "Status") == "enabled", 5, what="Status enabled"),
          "the next Activate starts it again")
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 5, what="the xterm stamped again"),
          "the title is stamped again")

    # Two activations 120 ms apart: the calendar, and the clock left running.
    time.sleep(0.5)
    before = set(d.find_windows(wm_class="Horalume"))
    host.activate()
    time.sleep(0.12)
    host.activate()

    def calendar_in_front():
        active = d.active_window()
        return active if active not in before and active in d.find_windows(wm_class="Horalume") and \
            d.title(active) == "Horalume" else None
    calendar = d.wait_for(calendar_in_front, timeout=10, what="the calendar window in front")
    d.screenshot("tray-sni-calendar")
    check(d.read_setting("Settings", "Status") == "enabled", "after the double click the clock still runs")
    d.key(0, "Escape")
    d.wait_for(lambda: calendar not in d.find_windows(wm_class="Horalume"), timeout=5, what="the calendar to close")
    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 5, what="the xterm stamped"),
          "the clock stamps after the calendar closed")

    # The exported menu: every item, the alarm caption and the switches with their marks.
    host.about_to_show()
    items = host.menu_items()
    labels = [i.get("label", "") for i in items if i.get("type") != "separator" and i.get("visible", 1)]
    expected = (["_Help Topics", "_About Horalume...", "_Preferences..."]
                + [label for n in range(1, 6) for label in (None, f"Alarm (_{n}) On/Off")] + ["_Exit"])
    check(len(labels) == len(expected) and all(e is None or e == got for e, got in zip(expected, labels)),
          f"the exported menu lists every item ({labels})")
    check(len(labels) > 3 and labels[3].startswith("07:30:00   "), f"alarm 1's caption shows its time ({labels[3:4]})")
    by_label = {i.get("label"): i for i in items}
    switch = by_label.get("Alarm (_1) On/Off", {})
    check(switch.get("toggle-type") == "checkmark" and switch.get("toggle-state") == 0,
          f"alarm 1's switch is a mark, off ({switch})")

    # Clicking the switch there stores it; the mark follows.
    host.click(switch["id"])
    check(d.reached(lambda: d.read_setting("Alarms", "Alarm1On") == "True", 5, what="Alarm1On True"),
          "the exported switch stores Alarm1On True")

    def mark():
        host.about_to_show()
        return {i.get("label"): i for i in host.menu_items()}["Alarm (_1) On/Off"].get("toggle-state")
    check(d.reached(lambda: mark() == 1, 5, what="the mark set"), "its mark follows")

    # Preferences from the exported menu; while they are open the host's clicks only pull the pointer back.
    host.click(by_label["_Preferences..."]["id"])
    prefs = d.wait_for(lambda: d.find_windows(name=PREFERENCES), timeout=10, what="the preferences")[0]
    d.wait_for(lambda: d.active_window() == prefs, timeout=5, what="the preferences in front")
    for what, do in (("ContextMenu", lambda: host.context_menu(5, 5)), ("AboutToShow", host.about_to_show),
                     ("About in the menu", lambda: host.click(by_label["_About Horalume..."]["id"])),
                     ("Preferences in the menu", lambda: host.click(by_label["_Preferences..."]["id"]))):
        d.move_pointer(5, 5)
        do()
        check(d.reached(lambda: near_centre(d, prefs), 5, what="the pointer at the preferences"),
              f"with the preferences open, {what} pulls the pointer to them")
    check(not d.find_windows(name="^About Horalume"), "the exported menu opens no About box over the preferences")
    check(len(d.find_windows(name=PREFERENCES)) == 1, "nor a second preferences dialog")
    d.screenshot("tray-sni-preferences")
    close_preferences(d, prefs, "CancelButton")

    # Exit from the exported menu.
    d.activate(term)
    d.wait_for(lambda: re.search(CLOCK, d.title(term)), timeout=5, what="the xterm stamped")
    host.click(by_label["_Exit"]["id"])
    try:
        horlum.wait(timeout=10)
        check(horlum.returncode == 0, "Exit from the exported menu ends the program")
    except Exception as error:  # noqa: BLE001 - report any way the wait failed
        check(False, f"Exit did not end the program: {error}")
    check(d.title(term) == "Work", "Exit gives the stamped title back")


def no_tray(d):
    _, bus = d.start_session_bus()
    env = {"DBUS_SESSION_BUS_ADDRESS": bus}
    check(not d.tray_available(), "the desktop has no system tray")
    stamp_time(d)
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    # Started with "/p" and no copy running: the program starts and opens its preferences.
    horlum = d.start_program("Horlum", args=["/p"], env=env)
    prefs = d.wait_for(lambda: d.find_windows(name=PREFERENCES), timeout=10, what="the preferences")[0]
    # The notice comes after a few seconds' grace for a panel that starts late.
    notice = d.wait_for(lambda: horlum_dialogs(d, horlum, "Horalume"), timeout=30, what="the no-tray notice")
    check(len(notice) == 1, "the user is told once, in a window titled Horalume")
    d.screenshot("tray-none-notice")
    # Enter into the activated box, as the user types it: sent to the box by its id, xdotool fails when the
    # box closes on the key press before the release is sent.
    d.activate(notice[0])
    d.key(0, "Return")
    d.wait_for(lambda: not horlum_dialogs(d, horlum, "Horalume"), timeout=5, what="the notice to close")
    close_preferences(d, prefs, "CancelButton")
    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 10, what="the xterm stamped"),
          "with no tray the title clock runs")

    # A second start with "/p": the running copy opens its preferences and the second one ends at once.
    try:
        code = d.run([d.program_dir / "Horlum", "/p"], env=env, timeout=30, check=False).returncode
    except subprocess.TimeoutExpired:
        code = "still running: a box waits for the user"
    check(code == 0, f"Horlum /p ends at once beside the running copy ({code})")
    check(d.reached(lambda: d.find_windows(name=PREFERENCES), 10, what="the preferences"),
          "Horlum /p opens the running copy's preferences")
    check(not horlum_dialogs(d, horlum, "Horalume"), "no second notice and no other box")
    check(horlum.poll() is None, "the running copy runs on")

    # A tray added later gets the icon.
    d.add_tray()
    check(d.reached(lambda: d.tray_icons(), 20, what="the icon in the new tray"), "a tray added later gets the icon")
    d.screenshot("tray-none-then-tray")


with Desktop() as desktop:
    check.scenario(desktop, status_notifier_host)
with Desktop(tray=False) as desktop:
    check.scenario(desktop, no_tray)

check.finish()
