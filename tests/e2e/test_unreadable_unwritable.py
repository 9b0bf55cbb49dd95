"""Horlum run by an ordinary user (not root, which ignores permissions) with files it may not read or
write: a strings file it cannot read is reported when the strings dialog opens and keeps its lines when
the user does not confirm replacing it; an alarm switch chosen in the tray menu while the settings folder
is read-only brings a "Horalume" box, and the switch stays as stored (the next choice stores the other
value, as the menu's mark showed)."""

import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402
from preferences_ui import click_control, close_preferences, open_preferences  # noqa: E402
from program_ui import TIME_ONLY, class_windows, message_boxes  # noqa: E402

check = Checks()

USER = "nobody"
STRINGS_DIALOG = "^Horalume - Additional Strings$"


horlum_windows = class_windows


def without_override(popen):
    """Whether the process runs as an account file modes apply to: not root, no capability left (root's
    CAP_DAC_OVERRIDE would read any file), so that what the test makes unreadable is unreadable to it."""
    status = pathlib.Path(f"/proc/{popen.pid}/status").read_text()
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    uids = fields["Uid"].split()
    return "0" not in uids and int(fields["CapEff"].strip(), 16) == 0


def answer_box(d, keys, what):
    """Waits for one message box, brings it to the front, presses keys and waits for it to close."""
    box = d.wait_for(lambda: message_boxes(d), timeout=10, what=what)[0]
    d.activate(box)
    d.key(0, keys)
    d.wait_for(lambda: box not in horlum_windows(d), timeout=5, what=f"{what} to close")


def bytes_of(path):
    """The file's bytes; a test not run as root lends itself the read permission for that moment."""
    mode = os.stat(path).st_mode & 0o777
    if os.geteuid() != 0:
        os.chmod(path, mode | 0o400)
    try:
        return path.read_bytes()
    finally:
        os.chmod(path, mode)


def unreadable_strings_file(d):
    d.write_settings("Settings", TIME_ONLY)
    strings_file = d.settings_path().parent / "_strings.txt"
    content = "".join(f" - {s}\r\n" for s in ["kept one", "kept two"] + [""] * 8).encode("utf-8")
    strings_file.write_bytes(content)
    d.give_to_user(strings_file)
    os.chmod(strings_file, 0o000)
    horlum = d.start_program("Horlum")
    d.wait_for(lambda: horlum.poll() is not None or pathlib.Path(f"/proc/{horlum.pid}/exe").resolve().name == "Horlum",
               timeout=10, what="Horlum to run in place of the user switch")
    check(without_override(horlum), "Horlum runs with no override of file modes: the strings file is unreadable to it")
    icon = d.wait_for(lambda: d.tray_icons(), timeout=15, what="Horlum's tray icon")[0]

    prefs = open_preferences(d, horlum, icon)
    click_control(d, prefs, "PersStringsButton")
    boxes = d.wait_for(lambda: message_boxes(d), timeout=10, what="the unreadable file to be reported")
    check(len(boxes) == 1, f"opening the dialog reports the unreadable file once ({boxes})")
    d.screenshot("strings-file-unreadable")
    answer_box(d, "Return", "the report")
    dialog = d.wait_for(lambda: d.find_windows(name=STRINGS_DIALOG), timeout=5, what="the strings dialog")[0]

    # OK asks first; No (the default) keeps the file and the dialog.
    d.activate(dialog)
    d.key(0, "alt+o")
    answer_box(d, "Return", "the question before replacing the file")
    check(dialog in d.find_windows(name=STRINGS_DIALOG), "after No the dialog stays open")
    check(bytes_of(strings_file) == content, "after No the file keeps its lines")
    check(os.stat(strings_file).st_mode & 0o777 == 0, "after No the file's mode is as it was")
    d.activate(dialog)
    d.key(0, "Escape")
    d.wait_for(lambda: not d.find_windows(name=STRINGS_DIALOG), timeout=5, what="Cancel to close the dialog")
    close_preferences(d, prefs, "OKButton")
    check(bytes_of(strings_file) == content, "after Preferences > Add/Edit > OK the file keeps its lines")
    d.stop_program(horlum)


def read_only_settings_folder(d):
    d.write_settings("Settings", TIME_ONLY)
    d.write_settings("Alarms", {"AlarmTimeH1": "07", "AlarmTimeM1": "30", "Alarm1On": "False"})
    horlum = d.start_program("Horlum")
    icon = d.wait_for(lambda: d.tray_icons(), timeout=15, what="Horlum's tray icon")[0]
    _, ix, iy, iw, ih = icon
    before = horlum_windows(d)

    def choose_alarm_1():
        d.wait_for(lambda: not (horlum_windows(d) - before), timeout=5, what="no menu showing")
        for attempt in range(2):
            d.click(ix + iw // 2, iy + ih // 2, button=3)
            if d.reached(lambda: horlum_windows(d) - before, timeout=3 + 2 * attempt, what="the tray menu"):
                break
        d.key(0, "1")

    folder = d.settings_path().parent
    check(without_override(horlum), "Horlum runs with no override of file modes: the folder is read-only to it")
    os.chmod(folder, 0o555)
    try:
        choose_alarm_1()
        boxes = d.wait_for(lambda: message_boxes(d), timeout=10, what="the failed write to be reported")
        check(len(boxes) == 1, f"the refused write is reported in one box ({boxes})")
        d.screenshot("settings-folder-read-only")
        check(d.read_setting("Alarms", "Alarm1On") == "False", "the file still says off")
        answer_box(d, "Return", "the report")
    finally:
        os.chmod(folder, 0o755)
    # The switch stayed off: choosing it again switches it on (a switch that had flipped would go off).
    choose_alarm_1()
    check(d.reached(lambda: d.read_setting("Alarms", "Alarm1On") == "True", timeout=5, what="Alarm1On True"),
          f"the next choice stores on ({d.read_setting('Alarms', 'Alarm1On')!r})")
    check(not message_boxes(d), "a write that succeeds brings no box")
    d.stop_program(horlum)


for scenario in (unreadable_strings_file, read_only_settings_folder):
    with Desktop(user=USER) as d:
        check.scenario(d, scenario)
check.finish()
