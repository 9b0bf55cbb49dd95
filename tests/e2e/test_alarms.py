"""Horlum's alarms and chimes on a real desktop, with the program's clock set by libfaketime so that each
moment comes a few seconds after the start: four alarms of the same minute open their popups in number
order, a second apart (and one that is off today stays quiet); the first plays its wave file into a
PulseAudio null sink while the next popups come; a lone popup is centred, the ones that follow cascade,
kept above the other windows, and its "Alarm enabled" box switches its alarm off on Enter or Esc, not
on the close box, or leaves it alone; the full-hour chime sounds at 12:00:00 and not before; a program
entry is started with its parameters as typed, a missing file beeps and an https: entry goes to the
desktop's opener; an alarm's exit command reaches logind and ends the program, giving the stamped title
back, and is ignored where no logind answers.

Timing is read off the program itself (alarm_rig.py)."""

import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import (FAKETIME_LIB, LEAD_SECONDS, POPUP_TITLE, STAMP_TEXT,  # noqa: E402
                       BackgroundRecording, MovableClock, alarm_keys, audible_span, bursts,
                       eventually, fresh_settings, measured, origin_or_fail, seconds_of, sink_inputs,
                       stamp_seconds, start_watched, write_script, write_tone)
from harness import Checks, Desktop, scaled, within  # noqa: E402

check = Checks()

# Long enough to be sure it still plays when the next popups come, however busy the machine.
LONG_TONE_SECONDS = 8
# How late after its moment an alarm's popup and sound may come, and a chime. These are the Release build's
# budgets; a sanitized build runs the programs several times slower (its first popup alone, building the
# first window of the program, takes about 1.5 s there), so they stretch with every wait (timing.within).
POPUP_LATE_SECONDS = 1.5
CHIME_LATE_SECONDS = 1.0
LOGIND_NAME = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
LOGIND_MANAGER = "org.freedesktop.login1.Manager"


# ----- helpers -------------------------------------------------------------------------------------------


def box_ink(d, popup):
    """How many dark pixels the popup's "Alarm enabled" box shows (its indicator, 14 x 14 pixels at 210,
    1395 twips in the window): the tick mark is dark ink, an empty box has almost none."""
    raw = subprocess.run(["import", "-window", str(popup), "-crop", "14x14+14+93", "+repage", "-depth", "8",
                          "rgb:-"], env=d.env, capture_output=True, timeout=scaled(30), check=True).stdout
    return sum(1 for i in range(0, len(raw) - 2, 3) if raw[i] + raw[i + 1] + raw[i + 2] < 300)


def clear_box(d, popup):
    """Clears a popup's "Alarm enabled" with a click on its box and waits until the box shows empty."""
    d.activate(popup)
    before = box_ink(d, popup)
    x, y, _, _ = d.window_geometry(popup)
    d.click(x + 14 + 6, y + 93 + 6)
    d.wait_for(lambda: box_ink(d, popup) < before / 2, timeout=5,
               what=f"the \"Alarm enabled\" box of popup {popup} to show cleared (ink {before} before)")


def press_return(d, window):
    """Enter as the user types it, into the activated window. (Sent to the window by its id, xdotool would
    fail on a window that closes on the key before it has finished.)"""
    d.activate(window)
    d.key(0, "Return")



# ----- alarms at 07:30: popups, the wave file, the program held, the "Alarm enabled" box ----------------


def alarm_popups_and_sound(d, term):
    tone = d.tmp / "alarm tone.wav"  # a blank in the path: it is a file name, not a command line
    write_tone(tone, seconds=LONG_TONE_SECONDS)
    ini = fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", "Wake up", str(tone)),
                                     **alarm_keys(2, "07", "30", "Second alarm, no sound"),
                                     **alarm_keys(3, "07", "30", "Third alarm"),
                                     **alarm_keys(4, "07", "30", "Fourth alarm"),
                                     # The fake day is a Monday (2): alarm 5 is for every other day.
                                     **alarm_keys(5, "07", "30", "Not on Mondays", days=(1, 3, 4, 5, 6, 7))))
    horlum, w = start_watched(d, term, "07:30:00")
    # Record from now until well after the tone and the pauses.
    recording = BackgroundRecording(d, LEAD_SECONDS + LONG_TONE_SECONDS + 8)
    w.until(lambda t, title, popups: popups, timeout=LEAD_SECONDS + 10, what="the first alarm popup")
    origin = origin_or_fail(w, "07:30:00")
    due = origin + seconds_of("07:30:00")
    first = w.popup_order[0]
    delay = w.first_seen[first] - due
    # The reading of 07:30:00 is late by up to one poll, so a popup right on time may seem a little early.
    measured(f"first popup {delay:+.2f} s after 07:30:00")
    check(-0.25 <= delay and within(delay, POPUP_LATE_SECONDS),
          f"the first popup appears within {scaled(POPUP_LATE_SECONDS)} s of 07:30:00 ({delay:+.2f} s)")
    caption = next(popups[first] for t, _, popups in w.samples if first in popups)
    check(re.fullmatch(re.escape(POPUP_TITLE) + f"({STAMP_TEXT})?", caption) is not None,
          f"the popup's caption is \"{POPUP_TITLE}\" ({caption!r})")

    # The tone does not hold the program: the second alarm's popup follows after the one-second pause,
    # while the tone still plays.
    w.until(lambda t, title, popups: len(popups) >= 2, timeout=LONG_TONE_SECONDS + 8, what="the second popup")
    still_playing = bool(sink_inputs(d, horlum.pid))
    second = w.popup_order[1]
    gap = w.first_seen[second] - w.first_seen[first]
    measured(f"second popup {gap:.2f} s after the first")
    check(gap >= 0.7, f"the second alarm's popup follows a one-second pause ({gap:.2f} s)")
    check(still_playing, f"the second alarm's popup comes while the tone plays ({gap:.2f} s)\n{w.timeline()}")
    w.until(lambda t, title, popups: len(popups) >= 4, timeout=15, what="the third and fourth popups")
    third, fourth = w.popup_order[2:4]
    d.screenshot("alarm-popup")

    # Above all windows, with a taskbar button of its own; the first one, alone when it came, has its outer
    # window centred on the screen, and each later one stands a step down and to the right of the last.
    props = d.run(["xprop", "-id", str(first), "_NET_WM_STATE", "_NET_FRAME_EXTENTS"]).stdout
    check("_NET_WM_STATE_ABOVE" in props, f"the popup stays above the other windows ({props.strip()})")
    check("_NET_WM_STATE_SKIP_TASKBAR" not in props, "the popup has a taskbar button")
    extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
    if check(extents is not None, f"the window manager framed the popup ({props.strip()})"):
        left, right, top, bottom = (int(v) for v in extents.groups())
        x, y, width, height = d.window_geometry(first)
        screen_w, screen_h = (int(v) for v in d.screen.split("x")[:2])
        centre = (x - left + (left + width + right) / 2, y - top + (top + height + bottom) / 2)
        measured(f"popup client {width}x{height} at {x},{y}; frame {left},{right},{top},{bottom}; "
                 f"outer centre {centre}")
        check(abs(centre[0] - screen_w / 2) <= 2 and abs(centre[1] - screen_h / 2) <= 2,
              f"the popup's outer window is centred on the {screen_w}x{screen_h} screen (centre {centre})")
    corners = [d.window_geometry(p)[:2] for p in (first, second, third, fourth)]
    steps = {(b[0] - a[0], b[1] - a[1]) for a, b in zip(corners, corners[1:])}
    check(len(steps) == 1 and all(v > 0 for v in next(iter(steps))),
          f"the popups cascade down and to the right, each from the last ({corners})")

    path = recording.join(timeout=30)
    peak = d.peak(path)
    span = audible_span(path)
    check(peak > 0.3, f"the alarm's wave file reaches the sink (peak {peak:.3f})")
    if span:
        onset = recording.heard_at(span[0]) - due
        measured(f"alarm tone heard {onset:+.2f} s after 07:30:00 for {span[1] - span[0]:.2f} s")
        check(-0.1 <= onset and within(onset, POPUP_LATE_SECONDS),
              f"the wave file starts with the alarm ({onset:+.2f} s after 07:30:00)")
    length = span[1] - span[0] if span else 0.0
    check(abs(length - LONG_TONE_SECONDS) < 0.3,
          f"the whole wave file is heard, once ({length:.2f} s of {LONG_TONE_SECONDS} s)")

    # A click on the tray icon while popups are open only brings the pointer to the newest one; it does
    # not stop the clock.
    icons = d.tray_icons()
    if check(icons, "Horlum's tray icon is docked"):
        _, ix, iy, iw, ih = icons[0]
        d.click(ix + iw // 2, iy + ih // 2)
        x, y, width, height = d.window_geometry(fourth)
        inside = lambda p: x <= p[0] < x + width and y <= p[1] < y + height  # noqa: E731
        check(eventually(lambda: inside(d.pointer()), 5),
              f"a tray click brings the pointer onto the newest popup ({d.pointer()}, popup at {x},{y})")
        check(d.read_setting("Settings", "Status") is None, "the tray click does not stop the clock")

    # The fourth popup (alarm 4): its close box (the window manager's close, Alt+F4 in icewm) closes it
    # without reading the cleared box.
    clear_box(d, fourth)
    text_before = ini.read_text()
    d.activate(fourth)
    d.key(0, "alt+F4")
    w.until(lambda t, title, popups: fourth not in popups, timeout=5, what="the fourth popup to close")
    w.ticks_on(1)  # a write would come at once, in the same handler: a tick later it has come
    check(ini.read_text() == text_before, "closing a popup by its close box ignores the cleared box")

    # The third popup (alarm 3): Esc confirms like OK, so with its box cleared the alarm is switched off.
    clear_box(d, third)
    d.activate(third)
    d.key(0, "Escape")
    w.until(lambda t, title, popups: third not in popups, timeout=5, what="the third popup to close on Esc")
    d.wait_for(lambda: d.read_setting("Alarms", "Alarm3On") == "False", timeout=3, what="Alarm3On to be written")
    check(d.read_setting("Alarms", "Alarm3On") == "False", "clearing \"Alarm enabled\" and Esc saves Alarm3On False")

    # The second popup (alarm 2), its box left ticked: Enter closes it and writes nothing.
    text_before = ini.read_text()
    press_return(d, second)
    w.until(lambda t, title, popups: second not in popups, timeout=5, what="the second popup to close on Enter")
    w.ticks_on(1)  # a write would come at once, in the same handler: a tick later it has come
    check(ini.read_text() == text_before, "Enter with \"Alarm enabled\" ticked writes nothing")

    # The first popup (alarm 1): clear the box with a click, then Enter: the alarm is switched off.
    clear_box(d, first)
    d.screenshot("alarm-popup-cleared")
    press_return(d, first)
    w.until(lambda t, title, popups: first not in popups, timeout=5, what="the first popup to close on Enter")
    d.wait_for(lambda: d.read_setting("Alarms", "Alarm1On") == "False", timeout=3,
               what="Alarm1On to be written")
    check(d.read_setting("Alarms", "Alarm1On") == "False", "clearing \"Alarm enabled\" and Enter saves Alarm1On False")
    check(d.read_setting("Alarms", "Alarm2On") == "True", "alarm 2's switch is left alone")
    check(d.read_setting("Alarms", "Alarm4On") == "True", "alarm 4's switch is left alone")
    check(len(w.popup_order) == 4, f"alarm 5, not on Mondays, shows no popup ({len(w.popup_order)} popups)")
    check(not w.sample()[2], "no popup is left")
    d.activate(term)
    w.until(lambda t, title, popups: (stamp_seconds(title) or 0) >= seconds_of("07:30:05"), timeout=15,
            what="the xterm to be stamped again")
    check(horlum.poll() is None, "Horlum keeps running after its popups closed")
    d.stop_program(horlum)


# ----- the full-hour chime at 12:00:00 ----------------------------------------------------------------------


def full_hour_chime(d, term):
    fresh_settings(d, {"Sound": "1", "SoundTime": "1"}, {})
    horlum, w = start_watched(d, term, "12:00:00")
    recording = BackgroundRecording(d, LEAD_SECONDS + 3)
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= seconds_of("12:00:01"), timeout=LEAD_SECONDS + 6,
            what="the clock to pass 12:00:00")
    due = origin_or_fail(w, "12:00:00") + seconds_of("12:00:00")
    path = recording.join(timeout=30)
    listened = due - recording.heard_at(0)
    check(listened >= 1.0, f"the recording listened before 12:00:00 ({listened:.2f} s)")
    full = d.program_dir / "Hrl_Full.wav"
    span = audible_span(path)
    check(d.peak(path) > 0.1, f"the full-hour chime reaches the sink (peak {d.peak(path):.3f})")
    if span:
        onset = recording.heard_at(span[0]) - due
        measured(f"chime heard {onset:+.2f} s after 12:00:00 for {span[1] - span[0]:.2f} s, "
                 f"silence for {listened:.2f} s before")
        check(-0.1 <= onset and within(onset, CHIME_LATE_SECONDS),
              f"the chime sounds at 12:00:00, silence before ({onset:+.2f} s)")
    length = span[1] - span[0] if span else 0.0
    want = audible_span(full)[1] - audible_span(full)[0]
    check(abs(length - want) < 0.2, f"the whole chime is heard, once ({length:.2f} s of {want:.2f} s)")
    check(horlum.poll() is None, "Horlum keeps running after the chime")
    d.stop_program(horlum)


# ----- other Execute entries: a program with its parameters, a missing file, an https: address -------------


def execute_entries(d, term):
    out = d.tmp / "started"
    out.mkdir()
    home = pathlib.Path(d.env["HOME"])
    program = home / "show args"
    write_script(program, f"pwd > '{out}/cwd'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '{out}/args'")
    parameters = 'one "two words" $HOME;touch *'
    write_script(out / "xdg-open", f"printf '%s\\n' \"$@\" >> '{out}/opened'")
    fresh_settings(d, {}, dict(**alarm_keys(1, "10", "00", "Program", "~/show args", popup=False),
                               **alarm_keys(2, "10", "00", "Missing", str(d.tmp / "missing.wav"), popup=False),
                               **alarm_keys(3, "10", "00", "Address", "https://example.org/", popup=False),
                               AlarmParameter1=parameters))
    horlum, w = start_watched(d, term, "10:00:00", env={"PATH": f"{out}:{d.env.get('PATH', '/usr/bin:/bin')}"})
    recording = BackgroundRecording(d, LEAD_SECONDS + 4)
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= seconds_of("10:00:04"), timeout=LEAD_SECONDS + 8,
            what="the clock to pass the three alarms' pauses")
    due = origin_or_fail(w, "10:00:00") + seconds_of("10:00:00")
    # The program is started directly, its parameters split as typed and never handed to a shell.
    args = eventually(lambda: (out / "args").exists(), 3) and (out / "args").read_text().splitlines()
    check(args == ["one", "two words", "$HOME;touch", "*"], f"the program gets its parameters as typed ({args})")
    cwd = (out / "cwd").read_text().strip() if (out / "cwd").exists() else None
    check(cwd == str(home), f"the program, named as ~/show args, runs in the home folder ({cwd!r})")
    # A missing file gives a short beep, after the first alarm's pause; the https: address is opened.
    path = recording.join(timeout=30)
    sounds = [(recording.heard_at(a) - due, b - a) for a, b in bursts(path)]
    measured("sounds after 10:00:00 (start, length): " + ", ".join(f"({a:+.2f}, {b:.2f})" for a, b in sounds))
    check(len(sounds) == 1 and all(0.03 <= length <= 0.4 for _, length in sounds),
          f"one short beep, for the missing file ({sounds})")
    if len(sounds) == 1:
        check(0.8 <= sounds[0][0] and within(sounds[0][0], 2.0),
              f"the beep follows the pause of the alarm before it ({sounds})")
    opened = (out / "opened").read_text().splitlines() if eventually((out / "opened").exists, 3) else []
    check(opened == ["https://example.org/"], f"the https: address goes to the desktop's opener ({opened})")
    check(horlum.poll() is None, "Horlum keeps running after its Execute entries")
    d.stop_program(horlum)


# ----- exit commands as Execute entries ---------------------------------------------------------------------


def exit_command(d, term, entry, expected_call, popup, env=None):
    fresh_settings(d, {}, alarm_keys(1, "08", "00", "Good night", entry, popup=popup))
    seen = len(d.logind_calls())
    horlum, w = start_watched(d, term, "08:00:00", env=env)
    try:
        horlum.wait(timeout=scaled(LEAD_SECONDS + 10))
    except Exception:
        check(False, f"{entry}: Horlum ends by itself after the alarm\n{w.timeline()}")
        d.stop_program(horlum)
        return
    check(horlum.returncode == 0, f"{entry}: Horlum ends normally ({horlum.returncode})")
    calls = d.logind_calls()[seen:]
    method, args = expected_call
    check((method, args) in calls, f"{entry}: logind's {method}{tuple(args)} is called ({calls})")
    others = {"Reboot", "PowerOff", "TerminateSession", "KillSession", "TerminateUser"} - {method}
    check(not any(m in others for m, _ in calls), f"{entry}: no other exit operation ({calls})")
    check(d.title(term) == "Watch", f"{entry}: the xterm has its own title back ({d.title(term)!r})")
    if popup:
        check(not d.find_windows(name="^" + POPUP_TITLE), f"{entry}: no popup is left behind")
    else:
        check(not w.popup_order, f"{entry}: with its popup switched off the alarm shows none")


def exit_command_without_logind(d, term):
    fresh_settings(d, {}, alarm_keys(1, "09", "00", "Ignored", "@ShutDown", popup=False))
    seen = len(d.logind_calls())
    # The system bus this program is pointed at does not exist: no logind answers.
    horlum, w = start_watched(d, term, "09:00:00",
                              env={"DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={d.tmp / 'no-system-bus'}"})
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= seconds_of("09:00:02") or horlum.poll() is not None,
            timeout=LEAD_SECONDS + 8, what="the clock to pass 09:00:01")
    check(horlum.poll() is None, "without logind an alarm's @ShutDown is ignored: Horlum keeps running")
    check(not d.logind_calls()[seen:], "nothing reaches the logind mock")
    d.stop_program(horlum)


# ----- alarms the program did not see: a sleep, a clock set forward ----------------------------------------


def emit_prepare_for_sleep(d, start):
    """logind's PrepareForSleep(start) from the mock, as logind sends it around a suspend."""
    import dbus  # python3-dbus, which python3-dbusmock needs as well
    bus = dbus.bus.BusConnection(d.system_bus_address)
    try:
        manager = bus.get_object(LOGIND_NAME, LOGIND_PATH)
        manager.EmitSignal(LOGIND_MANAGER, "PrepareForSleep", "b", [dbus.Boolean(start)],
                           dbus_interface="org.freedesktop.DBus.Mock")
    finally:
        bus.close()


def missed_alarm(d, term, through_sleep):
    """The clock jumps from before 07:30 to 07:35. Through a sleep: libfaketime moves the monotonic clock
    along, so only logind's wake tells the program; without one, the real monotonic clock shows the jump
    to the program's own tick. Either way one popup shows the alarm as missed, and nothing is run."""
    out = d.tmp / ("slept" if through_sleep else "jumped")
    out.mkdir()
    marker = out / "ran"
    program = out / "alarm program"
    write_script(program, f"touch '{marker}'")
    fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", "Wake up", str(program)),
                               **alarm_keys(2, "08", "00", "Still to come")))
    clock = MovableClock(d, real_monotonic=not through_sleep)
    horlum, w = start_watched(d, term, "07:29:55", clock=clock)
    if through_sleep:
        emit_prepare_for_sleep(d, True)
    clock.set_to("07:35:00")
    # The jump shows in the title at the next tick, unless the missed alarm's popup comes first and takes
    # the focus (then the title is given back): either proves the program saw the new time.
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= seconds_of("07:35:00") or p, timeout=15,
            what="the program's clock to reach 07:35 or the missed alarm's popup")
    if through_sleep:
        w.ticks_on(2)  # a popup now would come from the tick, not from the wake
        check(not w.sample()[2], "nothing shows before logind tells of the wake")
        emit_prepare_for_sleep(d, False)
    w.until(lambda t, title, popups: popups, timeout=15, what="the missed alarm's popup")
    # Several ticks for a second popup or the program to come, were either to come.
    w.ticks_on(3)
    label = "after the wake" if through_sleep else "after the clock was set forward"
    check(len(w.popup_order) == 1, f"{label}: one popup ({len(w.popup_order)})")
    popup = w.popup_order[0]
    _, _, width, height = d.window_geometry(popup)
    # 2235 twips with the snooze row, plus the "Missed at" line's 375: 174 pixels instead of 149 (a few more
    # where the desktop's font makes the check box taller than designed).
    check(height >= (2235 + 375) // 15, f"{label}: the popup carries the \"Missed at\" line ({width}x{height})")
    check(not marker.exists(), f"{label}: the alarm's program is not run late")
    d.screenshot("alarm-missed-" + ("sleep" if through_sleep else "jump"))
    check(horlum.poll() is None, f"{label}: Horlum keeps running")
    d.stop_program(horlum)


# ----- a 0755 text file opened by the desktop; a huge picture ------------------------------------------------


def document_opened_by_desktop(d, term):
    out = d.tmp / "desktop"
    out.mkdir()
    stub = out / "bin"
    stub.mkdir()
    opener = stub / "xdg-open"
    write_script(opener, f"printf '%s\\n' \"$@\" >> '{out}/opened'")
    notes = out / "notes from a zip.txt"
    notes.write_text(f"touch '{out}/ran'\n")  # what a shell would do if the text were run
    notes.chmod(0o755)
    fresh_settings(d, {}, alarm_keys(1, "11", "00", "Notes", str(notes), popup=False))
    horlum, w = start_watched(d, term, "11:00:00", env={"PATH": f"{stub}:{d.env.get('PATH', '/usr/bin:/bin')}"})
    opened = out / "opened"
    check(eventually(opened.exists, LEAD_SECONDS + 6), "the desktop's opener is called")
    lines = opened.read_text().splitlines() if opened.exists() else []
    check(len(lines) == 1 and lines[0] in (notes.as_uri(), str(notes)),
          f"the 0755 text file is handed to the desktop to open ({lines}, {notes.as_uri()})")
    check(not (out / "ran").exists(), "the text file is not run")
    check(horlum.poll() is None, "Horlum keeps running after opening the document")
    d.stop_program(horlum)


def work_area(d):
    """The root window's _NET_WORKAREA (x, y, width, height): the screen without the panels."""
    values = re.findall(r"\d+", d.run(["xprop", "-root", "_NET_WORKAREA"]).stdout.split("=", 1)[1])
    return tuple(int(v) for v in values[:4])


def huge_picture(d, term, size, missed):
    """A photo larger than the screen; with `missed`, the clock jumps over the alarm, so that its popup
    carries the "Missed at" line below the photo as well."""
    width, height = size
    photo = d.tmp / f"photo-{width}x{height}.jpg"
    d.run(["convert", "-size", "60x40", "gradient:steelblue-gold", "-scale", f"{width}x{height}!", "-quality",
           "85", str(photo)], timeout=60)
    keys = alarm_keys(1, "12", "30", f"A photo of {width} x {height} pixels")
    keys["AlarmPicture1"] = str(photo)
    fresh_settings(d, {}, keys)
    if missed:
        clock = MovableClock(d, real_monotonic=True)
        horlum, w = start_watched(d, term, "12:29:55", clock=clock)
        clock.set_to("12:35:00")
    else:
        horlum, w = start_watched(d, term, "12:30:00")
    w.until(lambda t, title, popups: popups, timeout=LEAD_SECONDS + 15, what="the popup with the photo")
    popup = w.popup_order[0]
    d.wait_for(lambda: "_NET_FRAME_EXTENTS(CARDINAL)" in d.run(["xprop", "-id", str(popup), "_NET_FRAME_EXTENTS"]).stdout,
               timeout=5, what="the popup to be framed")
    extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                        d.run(["xprop", "-id", str(popup), "_NET_FRAME_EXTENTS"]).stdout)
    left, right, top, bottom = (int(v) for v in extents.groups())
    area = work_area(d)

    def outer():
        x, y, width, height = d.window_geometry(popup)
        return x - left, y - top, width + left + right, height + top + bottom
    try:
        d.wait_for(lambda: (lambda o: o[0] >= area[0] and o[1] >= area[1] and o[0] + o[2] <= area[0] + area[2]
                            and o[1] + o[3] <= area[1] + area[3])(outer()), timeout=10,
                   what="the popup inside the work area")
        inside = True
    except AssertionError:
        inside = False
    measured(f"popup with the photo: outer {outer()}, work area {area}")
    check(inside, f"the whole popup, frame included, lies in the work area ({outer()} in {area})")
    d.screenshot(f"alarm-popup-huge-picture-{width}x{height}")
    # OK (2730, 210 twips, 540 x 435) answers a click.
    x, y, _, _ = d.window_geometry(popup)
    d.click(x + 200, y + 28)
    closed = eventually(lambda: popup not in w.sample()[2], 5)
    check(closed, "OK is on the screen and closes the popup")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with Desktop(pulse=True, logind=True) as d:
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        for scenario, args in ((alarm_popups_and_sound, ()), (full_hour_chime, ()), (execute_entries, ()),
                               (exit_command, ("@ReBoot", ("Reboot", [True]), False)),
                               (exit_command, ("@LogOff", ("TerminateSession", ["c7"]), True,
                                               {"XDG_SESSION_ID": "c7"})),
                               (exit_command_without_logind, ()),
                               (missed_alarm, (True,)), (missed_alarm, (False,)),
                               (document_opened_by_desktop, ()),
                               # Limited by the screen's width; by its height, with a note line.
                               (huge_picture, ((6000, 4000), False)), (huge_picture, ((2000, 6000), True))):
            name = scenario.__name__ + (f" {args[0]}" if args else "")
            check.scenario(d, scenario, term, *args, name=name)


main()
check.finish()
