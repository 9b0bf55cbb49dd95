"""Horlum's tray icon and menu on a real desktop: the right click opens the menu, an alarm's on/off item
toggles and is stored, About opens and then owns the tray's clicks, the double click opens the calendar and
leaves the clock as it was, End Session asks logind (a mock on a private bus) and, refused, says so and
keeps the program running, and Exit removes the icon and gives the stamped title back."""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, eventually, scaled  # noqa: E402
from program_ui import STAMPED, class_windows, message_boxes  # noqa: E402

check = Checks()


CLOCK = STAMPED
horlum_windows = class_windows


def waited(d, predicate, timeout, what):
    """True once the predicate holds; False (the failure said by the check that follows) when it does not
    within the timeout."""
    try:
        d.wait_for(predicate, timeout=timeout, what=what)
        return True
    except AssertionError as error:
        print(error, file=sys.stderr)
        return False


def refuse_power_off(d):
    """Makes the logind mock answer PowerOff with polkit's refusal, as when no password was given."""
    import dbus  # python3-dbus, which python3-dbusmock needs as well
    bus = dbus.bus.BusConnection(d.system_bus_address)
    try:
        manager = bus.get_object("org.freedesktop.login1", "/org/freedesktop/login1")
        manager.AddMethod("org.freedesktop.login1.Manager", "PowerOff", "b", "",
                          "raise dbus.exceptions.DBusException('Interactive authentication required.', "
                          "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')",
                          dbus_interface="org.freedesktop.DBus.Mock")
    finally:
        bus.close()


with Desktop(logind=True) as d:
    d.write_settings("Settings", {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1"})
    d.write_settings("Alarms", {"AlarmTimeH1": "07", "AlarmTimeM1": "30", "Alarm1_1_On": "0", "Alarm1_7_On": "0"})
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    horlum = d.start_program("Horlum")
    icon = d.wait_for(lambda: d.tray_icons(), timeout=10, what="Horlum's tray icon")[0]
    _, ix, iy, iw, ih = icon
    cx, cy = ix + iw // 2, iy + ih // 2
    d.wait_for(lambda: re.search(CLOCK, d.title(term)), timeout=3, what="the xterm stamped")
    before = horlum_windows(d)

    menu = set()

    def open_menu():
        # A menu that is still closing swallows the click: wait until none shows, and ask twice at most.
        d.wait_for(lambda: not (horlum_windows(d) - before), timeout=5, what="no menu showing")
        for attempt in range(2):
            d.click(cx, cy, button=3)
            try:
                shown = d.wait_for(lambda: horlum_windows(d) - before, timeout=3 if attempt == 0 else 5,
                                   what="the tray menu to open")
                menu.update(shown)
                return shown
            except AssertionError:
                if attempt == 1:
                    raise

    # Right click: the menu. Its alarm 1 switch toggles with its mnemonic and is stored each time.
    open_menu()
    shot = d.screenshot("tray-menu")
    check(shot.exists(), "screenshot of the tray menu saved")
    d.key(0, "1")
    check(waited(d, lambda: d.read_setting("Alarms", "Alarm1On") == "True", 5, "Alarm1On True"),
          "choosing Alarm (1) On/Off stores True")
    open_menu()
    d.screenshot("tray-menu-alarm1-on")
    d.key(0, "1")
    check(waited(d, lambda: d.read_setting("Alarms", "Alarm1On") == "False", 5, "Alarm1On False"),
          "choosing it again stores False")

    # End Session, ShutDown: logind is asked (interactively), refuses, and the program says so and runs on.
    refuse_power_off(d)
    open_menu()
    d.key(0, "s")
    d.key(0, "s")
    asked = waited(d, lambda: ("PowerOff", [True]) in d.logind_calls(), 5, "PowerOff to reach logind")
    check(asked, f"End Session, ShutDown asks logind's PowerOff(interactive) ({d.logind_calls()})")

    def boxes_since():
        return message_boxes(d, besides=before)
    boxes = boxes_since() if waited(d, boxes_since, 10, "a message box titled Horalume") else []
    check(len(boxes) == 1, f"the refusal is told in a message box titled \"Horalume\" ({boxes})")
    d.screenshot("tray-end-session-refused")
    check(horlum.poll() is None, "after the refusal Horlum keeps running")
    check(d.tray_icons() != [], "after the refusal the tray icon stays")
    if boxes:
        d.activate(boxes[0])
        d.key(0, "Return")
        check(waited(d, lambda: boxes[0] not in horlum_windows(d), 5, "the message box to close"),
              "the message box closes with Enter")
    d.activate(term)
    stamped = d.wait_for(lambda: re.search(CLOCK, d.title(term)), timeout=5, what="the xterm stamped")
    check(bool(stamped), "the clock still stamps after the refusal")

    # About from the menu; while it is open a tray click brings the cursor to it instead of toggling.
    open_menu()
    d.key(0, "a")
    about = d.wait_for(lambda: d.find_windows(name="^About Horalume"), timeout=5, what="the About window")[0]
    d.screenshot("tray-about")
    check(re.search(CLOCK, d.title(about)) is None, "the program's own About window is never stamped")
    status_before = d.read_setting("Settings", "Status")
    d.click(cx, cy)
    ax, ay, aw, ah = d.window_geometry(about)
    # The centre of the window with its frame: within a few pixels of the client's centre.
    check(waited(d, lambda: abs(d.pointer()[0] - (ax + aw // 2)) <= 12 and abs(d.pointer()[1] - (ay + ah // 2)) <= 16,
                 3, "the cursor at the About window's centre"),
          "a tray click while About is open moves the cursor to its centre")
    check(d.read_setting("Settings", "Status") == status_before, "that click does not toggle the clock")
    d.wait_for(lambda: d.active_window() == about, timeout=5, what="About in front after the tray click")
    d.key(0, "Escape")
    d.wait_for(lambda: not d.find_windows(name="^About Horalume"), timeout=5, what="About to close")

    # Double click: the calendar opens and the clock is left running.
    d.activate(term)
    d.double_click(cx, cy)
    calendar = d.wait_for(lambda: [w for w in horlum_windows(d) - before - menu if d.title(w) == "Horalume"],
                          timeout=5, what="the calendar window")[0]
    d.screenshot("tray-calendar")
    check(d.read_setting("Settings", "Status") in (None, "enabled"), "after the double click the clock still runs")
    d.wait_for(lambda: d.active_window() == calendar, timeout=5, what="the calendar in front")
    d.key(0, "Escape")
    d.wait_for(lambda: calendar not in horlum_windows(d), timeout=5, what="the calendar to close")
    d.activate(term)
    check(eventually(lambda: re.search(CLOCK, d.title(term)), timeout=3),
          f"the clock stamps after the calendar closed: {d.title(term)!r}")

    # Exit: icon gone, title back, program ended.
    open_menu()
    d.key(0, "e")
    try:
        horlum.wait(timeout=scaled(10))
        check(horlum.returncode == 0, "Exit ends the program normally")
    except Exception as error:  # noqa: BLE001 - report any way the wait failed
        check(False, f"Exit did not end the program: {error}")
    check(d.title(term) == "Work", "Exit gives the stamped title back")
    check(not d.tray_icons(), "Exit removes the tray icon")

check.finish()
