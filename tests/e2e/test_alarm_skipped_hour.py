"""Horlum on the night daylight saving time starts: in Europe/Berlin on 28 March 2027 local time jumps from
01:59:59 to 03:00:00, so an alarm set for 02:30 has no minute of its own. Started by libfaketime at 01:59:50
with such an alarm, the program shows its popup once at 03:00:00, without the "Missed at" line, and runs
its Execute entry with it; in the two minutes that follow nothing more comes.

Timing is read off the program itself (alarm_rig.py): the xterm's stamped title shows the second the
program sees."""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import (FAKETIME_LIB, alarm_keys, clock_of, eventually, fresh_settings, measured,  # noqa: E402
                       origin_or_fail, seconds_of, stamp_seconds, start_watched, write_script)
from harness import Checks, Desktop, scaled, within  # noqa: E402

check = Checks()

ZONE = "Europe/Berlin"
START = "2027-03-28 01:59:50"
# How long after 03:00 the test keeps watching for a second popup or a second run of the program.
WATCH_UNTIL = "03:02:00"
# The popup without the "Missed at" line: 2235 twips with the snooze row (the line would add 375), and a
# few pixels more where the desktop's font makes the check box taller than designed.
POPUP_HEIGHT = 2235 // 15
NOTE_LINE_HEIGHT = 375 // 15


def alarm_in_the_skipped_hour(d, term):
    out = d.tmp / "skipped hour"
    out.mkdir()
    ran = out / "ran"
    # Each run adds a line. (Its own clock would not help: libfaketime starts a child at START again.)
    program = write_script(out / "alarm program", f"echo ran >> '{ran}'")
    fresh_settings(d, {}, alarm_keys(1, "02", "30", "Early train", str(program)))
    # The wall clock's own start replaces the rig's day and lead; up before 02:00:00 all the same.
    horlum, w = start_watched(d, term, "02:00:00", env={"FAKETIME": f"@{START}", "TZ": ZONE})
    w.until(lambda t, title, popups: popups or horlum.poll() is not None, timeout=25,
            what="the alarm's popup after 01:59:59")
    check(horlum.poll() is None, "Horlum keeps running into 03:00")
    # Real time from 01:59:59 to 03:00:00 is one second: the second after 01:59:59 on the stamps' count.
    due = origin_or_fail(w, "02:00:00") + seconds_of("02:00:00")
    popup = w.popup_order[0]
    delay = w.first_seen[popup] - due
    measured(f"popup {delay:+.2f} s after 03:00:00")
    check(-0.25 <= delay and within(delay, 1.5),
          f"the popup appears within {scaled(1.5)} s of 03:00:00 ({delay:+.2f} s)\n{w.timeline()}")
    seen = {stamp_seconds(title) for _, title, _ in w.samples} - {None}
    check(not any(seconds_of("02:00:00") <= s < seconds_of("03:00:00") for s in seen),
          f"the program's clock never shows the skipped hour ({sorted(map(clock_of, seen))})")
    _, _, width, height = d.window_geometry(popup)
    check(POPUP_HEIGHT <= height < POPUP_HEIGHT + NOTE_LINE_HEIGHT,
          f"the popup carries no \"Missed at\" line ({width}x{height})")
    check(eventually(ran.exists, 5), "the alarm's program is started with its popup")
    started = time.monotonic()
    d.screenshot("alarm-skipped-hour")

    # The popup stays open; with the xterm active again its stamps show the program's clock going on.
    d.activate(term)
    w.until(lambda t, title, popups: (stamp_seconds(title) or 0) >= seconds_of(WATCH_UNTIL)
            or horlum.poll() is not None, timeout=seconds_of(WATCH_UNTIL) - seconds_of("03:00:00") + 30,
            what=f"the program's clock to reach {WATCH_UNTIL}")
    # One more tick: a popup or a run due by then has come.
    w.ticks_on(1)
    check(len(w.popup_order) == 1, f"one popup until {WATCH_UNTIL} ({len(w.popup_order)})\n{w.timeline()}")
    runs = ran.read_text().split() if ran.exists() else []
    check(len(runs) == 1, f"the alarm's program runs once in {time.monotonic() - started:.0f} s ({runs})")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    if not pathlib.Path("/usr/share/zoneinfo", ZONE).exists():
        raise SystemExit(f"FAIL: the time zone {ZONE} is missing (Debian package tzdata)")
    with Desktop() as d:
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        check.scenario(d, alarm_in_the_skipped_hour, term)


main()
check.finish()
