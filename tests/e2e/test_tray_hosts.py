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

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from accessibility import Accessibility  # noqa: E402
from harness import Checks, Desktop, scaled  # noqa: E402
from preferences_ui import PREFERENCES, close_preferences  # noqa: E402
from program_ui import RUNNING_TIP, STAMPED, STOPPED_TIP, message_boxes  # noqa: E402
from tray_host import StatusNotifierHost, clicks_stop_and_start  # noqa: E402

check = Checks()

CLOCK = STAMPED
# The first words of the notice a desktop without a system tray brings.
NO_TRAY_NOTICE = "Horalume found no system tray on this desktop"


def near_centre(d, window):
    x, y, w, h = d.window_geometry(window)
    px, py = d.pointer()
    return abs(px - (x + w // 2)) <= 12 and abs(py - (y + h // 2)) <= 16


def notices(a11y):
    """The no-tray notices the program shows, read as a screen reader reads them."""
    return [t for t in a11y.texts("Horalume") if t.startswith(NO_TRAY_NOTICE)]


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
    def stopped():
        check(d.reached(lambda: STOPPED_TIP in host.tooltip(), 5, what="the stopped tip"),
              "the stopped tip reaches the host")
        check(host.icon_pixmaps() != running_icon, "the stopped icon reaches the host")
    clicks_stop_and_start(d, host, check, term, "Work", lambda: re.search(CLOCK, d.title(term)), stopped)

    # Two activations within the double-click interval: the calendar, and the clock left running.
    before = set(d.find_windows(wm_class="Horalume"))

    def calendar_in_front():
        active = d.active_window()
        return active if active not in before and active in d.find_windows(wm_class="Horalume") and \
            d.title(active) == "Horalume" else None

    def term_ticking():
        found = re.search(CLOCK, d.title(term)) if d.active_window() == term else None
        return found.group(0) if found else None
    calendar = host.double_click(calendar_in_front, term_ticking)
    d.screenshot("tray-sni-calendar")
    check(d.read_setting("Settings", "Status") == "enabled", "after the double click the clock still runs")
    d.key(0, "Escape")
    d.wait_for(lambda: calendar not in d.find_windows(wm_class="Horalume"), timeout=5, what="the calendar to close")
    d.activate(term)
    check(d.reached(lambda: re.search(CLOCK, d.title(term)), 5, what="the xterm stamped"),
          "the clock stamps after the calendar closed")

    # The exported menu (every item and the alarm captions are checked in each language by
    # test_translations.py): the switches with their marks.
    host.about_to_show()
    items = host.menu_items()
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
        horlum.wait(timeout=scaled(10))
        check(horlum.returncode == 0, "Exit from the exported menu ends the program")
    except Exception as error:  # noqa: BLE001 - report any way the wait failed
        check(False, f"Exit did not end the program: {error}")
    check(d.title(term) == "Work", "Exit gives the stamped title back")


def no_tray(d):
    with Accessibility(d) as a11y:
        no_tray_told(d, a11y)


def no_tray_told(d, a11y):
    env = a11y.env
    check(not d.tray_available(), "the desktop has no system tray")
    stamp_time(d)
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    # Started with "/p" and no copy running: the program starts and opens its preferences.
    horlum = d.start_program("Horlum", args=["/p"], env=env)
    prefs = d.wait_for(lambda: d.find_windows(name=PREFERENCES), timeout=10, what="the preferences")[0]
    # The notice comes after a few seconds' grace for a panel that starts late; it is known by what it says.
    d.wait_for(lambda: notices(a11y), timeout=30, what="the no-tray notice")
    notice = d.wait_for(lambda: message_boxes(d, horlum), timeout=10, what="the no-tray notice's window")
    check(len(notices(a11y)) == 1 and len(notice) == 1,
          f"the user is told once, in a box saying so ({notices(a11y)}, {notice})")
    d.screenshot("tray-none-notice")
    # Enter into the activated box, as the user types it: sent to the box by its id, xdotool fails when the
    # box closes on the key press before the release is sent.
    d.activate(notice[0])
    d.key(0, "Return")
    d.wait_for(lambda: not notices(a11y) and not message_boxes(d, horlum), timeout=5, what="the notice to close")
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
    check(not notices(a11y) and not message_boxes(d, horlum), "no second notice and no other box")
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
