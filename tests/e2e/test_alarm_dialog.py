"""The alarm settings dialog on a real desktop, driven as a user drives it: a right click on Horlum's tray
icon, a click on an alarm's line in the menu, then the dialog's lists, boxes and buttons with the mouse and
the keyboard. With the program's clock set by libfaketime, an alarm set a minute ahead is stored with all
its keys, its menu line shows the new time and days, and its popup comes at that minute with the new text;
while the dialog is open a tray click only brings the pointer to it. OK with a picture that does not exist
says so and keeps the dialog and the file as they were; Esc and Cancel write nothing. The "..." button's
file dialog gives back the chosen path as it is, and Test plays that wave file whole into a PulseAudio null
sink; with a 75-second sound the dialog still answers Esc at once, and closing it ends the sound.

What the windows show (the popup's text, the message box) is read as a screen reader reads it, through the
accessibility bus; the menu, a popup the accessibility tree leaves out, is read by its pixels: an alarm's
line must look exactly like the line of another alarm stored with the same time and days."""

import pathlib
import re
import sys
import time
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from accessibility import Accessibility  # noqa: E402
from alarm_rig import (FAKETIME_LIB, MovableClock, audible_span, measured, sink_inputs,  # noqa: E402
                       stamp_seconds, write_long_tone)
from harness import Checks, Desktop, eventually, scaled, within  # noqa: E402
from alarm_dialog_ui import DESIGN_SIZE, Horlum, horlum_windows  # noqa: E402
from program_ui import POPUP_TITLE, TIME_ONLY  # noqa: E402

check = Checks()

# Monday 2 March 2026 (alarm_rig's day), 58 seconds before the minute the first scenario sets its alarm to.
FAKE_START = "07:29:02"
# Where the clock is set once the dialog is done, however long that took on a loaded machine.
BEFORE_ALARM = "07:29:50"
def fresh_settings(d, alarms):
    path = d.settings_path()
    if path.exists():
        path.unlink()
    d.write_settings("Settings", TIME_ONLY)
    d.write_settings("Alarms", alarms)
    return path


def days_keys(n, days):
    return {f"Alarm{n}_{day}_On": "1" if day in days else "0" for day in range(1, 8)}


# ----- an alarm set from the tray, a minute ahead ----------------------------------------------------------


def set_alarm_from_the_tray(d, a11y, term):
    # Alarm 2 is stored switched off with the time and days alarm 1 gets in the dialog: its menu line is
    # what alarm 1's must look like afterwards.
    fresh_settings(d, dict(AlarmTimeH1="06", AlarmTimeM1="00", AlarmText1="Old text", Alarm1On="False",
                           AlarmTimeH2="07", AlarmTimeM2="30", Alarm2On="False", **days_keys(2, (2, 5))))
    d.activate(term)
    clock = MovableClock(d)
    clock.set_to(FAKE_START)
    horlum = Horlum(d, a11y, env=clock.env)
    d.wait_for(lambda: stamp_seconds(d.title(term)) is not None, timeout=10, what="the xterm stamped")

    menu = horlum.open_menu()
    _, groups = horlum.menu_lines(menu)
    check(horlum.alarm_line(groups, 1)[2] != horlum.alarm_line(groups, 2)[2],
          "before the edit alarm 1's menu line differs from alarm 2's")
    d.key(0, "Escape")
    dialog = horlum.open_dialog(1)
    # Centred on the screen by its outer window, without a taskbar button.
    props = d.run(["xprop", "-id", dialog.window, "_NET_WM_STATE", "_NET_FRAME_EXTENTS"]).stdout
    check("_NET_WM_STATE_SKIP_TASKBAR" in props, f"the dialog has no taskbar button ({props.strip()})")
    extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
    if check(extents is not None, f"the window manager framed the dialog ({props.strip()})"):
        left, right, top, bottom = (int(v) for v in extents.groups())
        x, y, width, height = d.window_geometry(dialog.window)
        screen_w, screen_h = (int(v) for v in d.screen.split("x")[:2])
        centre = (x - left + (left + width + right) / 2, y - top + (top + height + bottom) / 2)
        measured(f"dialog client {width}x{height} at {x},{y}; outer centre {centre}")
        check(width >= DESIGN_SIZE[0] and height >= DESIGN_SIZE[1],
              f"the dialog is at least 4005 x 3675 twips, 267 x 245 pixels ({width}x{height})")
        check(abs(centre[0] - screen_w / 2) <= 2 and abs(centre[1] - screen_h / 2) <= 2,
              f"the dialog's outer window is centred on the screen (centre {centre})")
    names = a11y.texts("Horalume")
    check("Alarm (1)" in names and "Old text" in names,
          f"the dialog shows the frame caption \"Alarm (1)\" and the stored text ({names})")

    # A tray click while the dialog is open brings the pointer to it and opens nothing.
    d.click(*horlum.icon)
    x, y, width, height = d.window_geometry(dialog.window)
    near_centre = lambda p: abs(p[0] - (x + width // 2)) <= 12 and abs(p[1] - (y + height // 2)) <= 16  # noqa: E731
    check(eventually(lambda: near_centre(d.pointer()), 5),
          f"a tray click with the dialog open brings the pointer to its centre ({d.pointer()})")
    # A right click too is answered by pulling the pointer to the dialog: once it is there, a menu would
    # have shown.
    d.move_pointer(5, 5)
    d.click(*horlum.icon, button=3)
    check(eventually(lambda: near_centre(d.pointer()), 5),
          f"a right click with the dialog open brings the pointer to its centre ({d.pointer()})")
    check(not horlum.menus(), "a right click with the dialog open opens no menu")
    check(d.read_setting("Settings", "Status") is None, "nor does a click stop the clock")

    dialog.choose("ClockComboH", "07")
    dialog.choose("ClockComboM", "30")
    for day in (1, 3, 4, 6, 7):  # Monday and Thursday stay ticked
        dialog.click(f"Check{day}", dx=6)
    dialog.type_into("TextText", "Tea time")
    d.screenshot("alarm-dialog")
    dialog.click("OKButton")
    dialog.wait_closed("the dialog to close on OK")

    expected = dict(AlarmTimeH1="07", AlarmTimeM1="30", AlarmText1="Tea time", AlarmText1_On="1",
                    AlarmPicture1="", AlarmFile1="", AlarmFile1_On="1", AlarmParameter1="", Alarm1On="True",
                    **days_keys(1, (2, 5)))
    stored = {key: d.read_setting("Alarms", key) for key in expected}
    check(stored == expected, f"OK stores every key of alarm 1 ({stored})")

    menu = horlum.open_menu()
    _, groups = horlum.menu_lines(menu)
    check(horlum.alarm_line(groups, 1)[2] == horlum.alarm_line(groups, 2)[2],
          "alarm 1's menu line now reads like alarm 2's: 07:30:00 and M, T")
    d.screenshot("alarm-dialog-menu-after")
    d.key(0, "Escape")

    # The popup at 07:30:00 with the new text, timed by the stamps the xterm gets, from a few seconds
    # before it.
    due = 7 * 3600 + 30 * 60
    clock.set_to(BEFORE_ALARM)
    d.activate(term)
    d.wait_for(lambda: due - 10 <= (stamp_seconds(d.title(term)) or 0) < due or d.find_windows(name="^" + POPUP_TITLE),
               timeout=15, what=f"the program's clock at {BEFORE_ALARM}")
    seen = []
    deadline = time.monotonic() + scaled(70)
    popup = None
    while time.monotonic() < deadline and popup is None:
        second = stamp_seconds(d.title(term))
        if second is not None and (not seen or seen[-1] != second):
            seen.append(second)
        popup = next(iter(d.find_windows(name="^" + POPUP_TITLE)), None)
        time.sleep(0.05)
    if not check(popup is not None, f"alarm 1's popup appears (stamps seen: {seen[-3:]})"):
        horlum.stop()
        return
    check(seen and seen[0] < due - 1, f"the popup comes at 07:30, not before (first stamp after OK {seen[:1]})")
    last = seen[-1] if seen else None
    measured(f"last stamp before the popup: {last and time.strftime('%H:%M:%S', time.gmtime(last))}")
    check(last is not None and due - 1 <= last <= due + 1,
          "the popup appears at 07:30:00, the minute set in the dialog")
    names = a11y.wait_for_text("Horalume", "Tea time", timeout=5)
    check("Tea time" in names and "07:30:00" in names,
          f"the popup shows the time and the text set in the dialog ({names})")
    d.screenshot("alarm-dialog-popup")
    horlum.stop()


# ----- OK with a missing picture; Esc and Cancel -------------------------------------------------------------


def refusals_and_discards(d, a11y):
    ini = fresh_settings(d, dict(AlarmTimeH3="08", AlarmTimeM3="15", AlarmText3="Stored"))
    horlum = Horlum(d, a11y)
    before = ini.read_bytes()  # with what the program writes at its start

    dialog = horlum.open_dialog(3)
    missing = "/nowhere/Missing Cat.PNG"
    dialog.type_into("PictureText", missing)
    dialog.click("OKButton")
    names = a11y.wait_for_text("Horalume", f"Non-existing file: {missing}", timeout=5)
    check(f"Non-existing file: {missing}" in names, "OK with a missing picture says \"Non-existing file: ...\"")
    box = d.wait_for(lambda: next(iter(horlum_windows(d, "dialog") - {dialog.window}), None), timeout=5,
                     what="the message box window")
    check(d.title(box) == "Horalume", f"the message box is titled \"Horalume\" ({d.title(box)!r})")
    # Like every window of the suite: no taskbar button, and the program's icon in its title bar.
    state = d.run(["xprop", "-id", box, "_NET_WM_STATE"], check=False).stdout
    check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"the message box has no taskbar button ({state.strip()})")
    for window, what in ((box, "message box"), (dialog.window, "dialog")):
        icon = d.run(["xprop", "-id", window, "-notype", "_NET_WM_ICON"], check=False).stdout
        check(icon.startswith("_NET_WM_ICON") and "not found" not in icon.splitlines()[0],
              f"the {what} carries the program's icon ({icon.splitlines()[0][:80] if icon else icon!r})")
    d.screenshot("alarm-dialog-missing-picture")
    d.activate(box)
    d.key(0, "Return")
    d.wait_for(lambda: box not in horlum_windows(d), timeout=5, what="the message box to close")
    check(dialog.is_open(), "the dialog stays open after the message")
    check(ini.read_bytes() == before, "nothing is written")

    # Esc as the user types it into the active dialog (xdotool fails when the window it sends to by id
    # goes before the key is released).
    d.activate(dialog.window)
    d.key(0, "Escape")
    dialog.wait_closed("the dialog to close on Esc")
    check(ini.read_bytes() == before, "Esc writes nothing")

    dialog = horlum.open_dialog(3)
    dialog.type_into("TextText", "Edited")
    dialog.click("CancelButton")
    dialog.wait_closed("the dialog to close on Cancel")
    check(ini.read_bytes() == before, "Cancel writes nothing")
    check(horlum.popen.poll() is None, "Horlum keeps running")
    horlum.stop()


# ----- a hand-edited text with a comma in the popup and through OK; a long text from its first line ----------


TEA = "Tea, biscuits and cake"
LONG_TEXT = ("The first line of a long alarm text. " + "It goes on and on, over many lines of the popup, " * 6
             + "and ends here.")


def exact_and_long_texts(d, a11y, term):
    ini = fresh_settings(d, dict(AlarmTimeH4="07", AlarmTimeM4="30", AlarmText4=LONG_TEXT, Alarm4On="True",
                                 AlarmText4_On="1", AlarmTimeH5="07", AlarmTimeM5="30", Alarm5On="True",
                                 AlarmText5_On="1", **days_keys(4, range(1, 8)), **days_keys(5, range(1, 8))))
    # The line as a user types it into the file: a comma and blanks, no quotes.
    text = ini.read_text(encoding="utf-8").replace("[Alarms]\n", f"[Alarms]\nAlarmText5={TEA}\n", 1)
    ini.write_text(text, encoding="utf-8")
    d.give_to_user(ini)
    d.activate(term)
    clock = MovableClock(d)
    clock.set_to(BEFORE_ALARM)
    horlum = Horlum(d, a11y, env=clock.env)
    popups = d.wait_for(lambda: len(d.find_windows(name="^" + POPUP_TITLE)) >= 2 and d.find_windows(name="^" + POPUP_TITLE),
                        timeout=40, what="the popups of alarms 4 and 5")
    names = a11y.wait_for_text("Horalume", TEA, timeout=10)
    check(TEA in names, f"the popup shows the hand-edited text exactly ({[n for n in names if 'Tea' in n]})")
    d.screenshot("alarm-popup-exact-text")

    # The long text: its label begins inside its popup, and the popup is tall enough for every line.
    # Alarm 4 comes first; alarm 5's popup cascades down and to the right of it.
    place = d.wait_for(lambda: a11y.extents("Horalume", LONG_TEXT), timeout=5, what="the long text's label")
    long_popup = min((d.window_geometry(popup) for popup in popups), key=lambda g: (g[0], g[1]))
    measured(f"long text's label at {place}, its popup at {long_popup}")
    if check(long_popup is not None, f"the long text's label lies in a popup ({place})"):
        x, y, width, height = long_popup
        check(y <= place[1] < y + height, f"the label's top, where the first line is, is inside the popup ({place} in {long_popup})")
        check(place[1] + place[3] <= y + height, f"the whole label, every line, is inside the popup ({place} in {long_popup})")
        check(height > 160, f"the popup grew for the long text ({height} pixels high)")
    d.screenshot("alarm-popup-long-text")

    # OK on both popups, then the alarm dialog's OK on alarm 5: the text stays exactly as it was.
    for popup in popups:
        d.activate(popup)
        d.key(0, "Return")
        d.wait_for(lambda: popup not in d.find_windows(name="^" + POPUP_TITLE), timeout=5, what="the popup to close")
    dialog = horlum.open_dialog(5)
    names = a11y.texts("Horalume")
    check(TEA in names, f"the dialog's text box holds the text exactly ({[n for n in names if 'Tea' in n]})")
    dialog.click("OKButton")
    dialog.wait_closed("the dialog to close on OK")
    check(d.read_setting("Alarms", "AlarmText5") == TEA,
          f"after OK the file still holds the text exactly ({d.read_setting('Alarms', 'AlarmText5')!r})")
    horlum.stop()


# ----- the file dialog and Test on a wave file ----------------------------------------------------------------


def wave_file_test(d, a11y):
    tone = d.tmp / "Sounds" / "Chime Tone.wav"  # capitals and a blank: kept exactly as chosen
    tone.parent.mkdir()
    d.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", tone, "synth", "1.5", "sine", "523",
           "fade", "0.01", "1.5", "0.01", "vol", "0.5"])
    with wave.open(str(tone)) as w:
        tone_seconds = w.getnframes() / w.getframerate()
    ini = fresh_settings(d, {})
    horlum = Horlum(d, a11y)

    dialog = horlum.open_dialog(4)
    dialog.click("FileButton")
    chooser = d.wait_for(lambda: next(iter(d.find_windows(name="^Horalume - Choose the File to Execute$")), None),
                         timeout=10, what="the open-file dialog")
    d.wait_for(lambda: d.active_window() == chooser, timeout=5, what="the open-file dialog in front")
    d.screenshot("alarm-dialog-file-chooser")
    d.run(["xdotool", "type", "--delay", "20", "--", str(tone)])
    d.key(0, "Return")
    d.wait_for(lambda: chooser not in d.find_windows(name="^Horalume - Choose"), timeout=5,
               what="the open-file dialog to close")
    names = a11y.texts("Horalume")
    check(str(tone) in names, f"the chosen file is in the Execute field as chosen ({names})")

    recording = d.start_recording().wait_live()  # the stream is running before the sound starts
    dialog.click("TestButton")
    path = recording.record_for(tone_seconds + 3)
    heard = audible_span(path)
    length = heard[1] - heard[0] if heard else 0.0
    measured(f"Test played {length:.2f} s of the {tone_seconds:.2f} s wave file")
    check(abs(length - tone_seconds) < 0.25, f"Test plays the wave file whole ({length:.2f} s of {tone_seconds:.2f} s)")
    check(not ini.exists() or d.read_setting("Alarms", "AlarmFile4") is None, "Test saves nothing")

    dialog.click("OKButton")
    dialog.wait_closed("the dialog to close on OK")
    check(d.read_setting("Alarms", "AlarmFile4") == str(tone),
          f"OK stores the path as chosen ({d.read_setting('Alarms', 'AlarmFile4')!r})")
    horlum.stop()


def long_sound_test(d, a11y):
    """Test with a sound far longer than anyone waits: the dialog answers Esc at once, and its closing
    ends the sound."""
    tone = write_long_tone(d, d.tmp / "Long Alarm.wav", 75)
    fresh_settings(d, {"AlarmFile4": str(tone), "AlarmFile4_On": "1"})
    horlum = Horlum(d, a11y)
    dialog = horlum.open_dialog(4)
    dialog.click("TestButton")
    d.wait_for(lambda: sink_inputs(d, horlum.popen.pid), timeout=5, what="the test sound's stream")
    pressed = time.monotonic()
    d.key(0, "Escape")
    dialog.wait_closed("the dialog to close on Esc while the sound plays")
    closed = time.monotonic() - pressed
    d.wait_for(lambda: not sink_inputs(d, horlum.popen.pid), timeout=5, what="the test sound to end")
    ended = time.monotonic() - pressed
    measured(f"Esc during a 75 s Test sound: dialog closed after {closed:.2f} s, stream gone after {ended:.2f} s")
    check(within(closed, 2.0), f"the dialog answers Esc while the sound plays, within {scaled(2.0)} s "
          f"({closed:.2f} s)")
    check(within(ended, 2.5), f"closing the dialog ends the test sound within {scaled(2.5)} s ({ended:.2f} s)")
    check(horlum.popen.poll() is None, "Horlum keeps running")
    horlum.stop()


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with Desktop(pulse=True) as d, Accessibility(d) as a11y:
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        check.scenario(d, set_alarm_from_the_tray, a11y, term)
        check.scenario(d, refusals_and_discards, a11y)
        check.scenario(d, exact_and_long_texts, a11y, term)
        check.scenario(d, wave_file_test, a11y)
        check.scenario(d, long_sound_test, a11y)


main()
check.finish()
