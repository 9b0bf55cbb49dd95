"""Snooze on the real Horlum, its clock on a libfaketime offset the test moves while the program runs (the
program sees the minutes pass as if they had passed). Two alarms go off at 07:30, one playing a wave file
into a PulseAudio null sink and one starting a program; Alt+S snoozes both popups for the five minutes
offered. Through the minutes that follow no popup shows, up to the stored moment; then each alarm's popup
comes back once, showing the alarm's own time and "Snoozed", the wave file is heard again and the program
is not started again. A snooze also outlives the program: snoozed, stopped and started again after its
moment, Horlum shows the popup once, at once, and not again at the next start.

What the popups show is read as a screen reader reads it, through the accessibility bus."""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from accessibility import Accessibility  # noqa: E402
from alarm_rig import (FAKE_DATE, FAKETIME_LIB, POPUP_TITLE, TONE_SECONDS, BackgroundRecording,  # noqa: E402
                       MovableClock, Watcher, alarm_keys, audible_span, clock_of, fresh_settings, measured,
                       origin_or_fail, seconds_of, stamp_seconds, start_watched, write_script, write_tone)
from harness import Checks, Desktop, eventually, scaled, within  # noqa: E402

check = Checks()

SNOOZE_MINUTES = 5


def stored_snooze(d, n):
    """The moment alarm n's snooze is kept for, as seconds of the fake day; None when there is none."""
    text = d.read_setting("Alarms", f"Snooze{n}")
    if not text:
        return None
    day, moment = text.split(" ")
    if day != FAKE_DATE:
        raise AssertionError(f"Snooze{n} is stored for another day: {text!r}")
    return seconds_of(moment)


def popup_names(a11y):
    """What each open alarm popup shows: one list of names (labels, buttons, the box, the drop-down) per
    popup window."""
    popups = []
    current = None
    for role, name, text, depth in a11y.tree("Horalume"):
        if depth == 1:
            current = [] if name == POPUP_TITLE else None
            if current is not None:
                popups.append(current)
        elif current is not None:
            current.append(name if text is None else text)
    return popups


def snooze_popup(d, watcher, popup, n):
    """Alt+S in the popup, as the user types it; waits until it has closed and alarm n's snooze is stored,
    and gives the stored moment."""
    d.activate(popup)
    d.key(0, "alt+s")
    watcher.until(lambda t, title, popups: popup not in popups, timeout=5, what=f"popup {popup} to close on Alt+S")
    d.wait_for(lambda: stored_snooze(d, n), timeout=3, what=f"Snooze{n} to be stored")
    return stored_snooze(d, n)


def snoozed_popups_come_back(d, a11y, term):
    tone = d.tmp / "alarm tone.wav"
    write_tone(tone)
    out = d.tmp / "run once"
    out.mkdir()
    runs = out / "runs"
    program = out / "count.sh"
    write_script(program, f"echo ran >> '{runs}'")
    fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", "Wake up", str(tone)),
                               **alarm_keys(2, "07", "30", "Run once", str(program))))
    clock = MovableClock(d)
    horlum, w = start_watched(d, term, "07:30:00", env=a11y.env, clock=clock)
    first_tone = BackgroundRecording(d, 7 + TONE_SECONDS + 4)
    w.until(lambda t, title, popups: len(popups) >= 2, timeout=20, what="the two alarms' popups")
    ring, run_once = w.popup_order[:2]
    check(eventually(lambda: runs.exists(), 5), "the program entry runs when its alarm goes off")
    span = audible_span(first_tone.join(timeout=30))
    check(span is not None, "the wave file is heard when its alarm goes off")

    # Alt+S in both popups: each alarm's moment five minutes after its press (the program's clock stood
    # at 07:30 and a few seconds).
    due = {1: snooze_popup(d, w, ring, 1), 2: snooze_popup(d, w, run_once, 2)}
    measured(f"snoozes stored for {clock_of(due[1])} and {clock_of(due[2])}")
    for n, moment in due.items():
        after = moment - seconds_of("07:30:00")
        check(SNOOZE_MINUTES * 60 <= after <= SNOOZE_MINUTES * 60 + 30,
              f"alarm {n}'s snooze is kept for five minutes after the press ({clock_of(moment)})")
    check(d.read_setting("Alarms", "SnoozeMinutes") == str(SNOOZE_MINUTES),
          f"the length is remembered ({d.read_setting('Alarms', 'SnoozeMinutes')!r})")
    check(not w.sample()[2], "no popup is left open")

    # The minutes up to the first moment, the xterm active so that its stamp shows the program's clock:
    # a jump to 07:32 and a few seconds of watching, then a jump to just before the moment and on.
    d.activate(term)
    clock.set_to("07:32:00")
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= seconds_of("07:32:03") or p, timeout=10,
            what="the program's clock to pass 07:32:03")
    check(not w.sample()[2], "no popup at 07:32, three minutes before the snooze's moment")
    first = min(due.values())
    clock.set_to(clock_of(first - 8))
    second_tone = BackgroundRecording(d, 8 + TONE_SECONDS + 6)
    w.until(lambda t, title, popups: popups, timeout=20, what="a snoozed popup")
    come = w.popup_order[2]
    origin = origin_or_fail(w, clock_of(first))
    delay = w.first_seen[come] - (origin + first)
    measured(f"snoozed popup {delay:+.2f} s after its moment {clock_of(first)}")
    check(-0.25 <= delay and within(delay, 1.5),
          f"the snoozed popup comes at its moment, not before, within {scaled(1.5)} s ({delay:+.2f} s)")

    w.until(lambda t, title, popups: len(popups) >= 2, timeout=TONE_SECONDS + 8, what="the second snoozed popup")
    w.ticks_on(3)  # several ticks for a third popup, were one to come
    check(len(w.popup_order) == 4, f"each snoozed alarm comes back once ({len(w.popup_order) - 2} popups)")
    shown = d.wait_for(lambda: (lambda p: len(p) == 2 and p)(popup_names(a11y)), timeout=10,
                       what="both popups on the accessibility bus")
    for text in ("Wake up", "Run once"):
        names = next((p for p in shown if text in p), [])
        check("Snoozed" in names, f"the popup of \"{text}\" says \"Snoozed\" ({names})")
        check("07:30:00" in names, f"the popup of \"{text}\" shows the alarm's own time ({names})")
    d.screenshot("alarm-popup-snoozed")

    span = audible_span(second_tone.join(timeout=40))
    length = span[1] - span[0] if span else 0.0
    check(abs(length - TONE_SECONDS) < 0.3, f"the wave file is heard again, whole ({length:.2f} s)")
    if span:
        onset = second_tone.heard_at(span[0]) - w.first_seen[come]
        measured(f"tone heard again {onset:+.2f} s after the snoozed popup showed")
        check(-0.5 <= onset and within(onset, 1.5),
              f"the tone comes with the snoozed popup, within {scaled(1.5)} s ({onset:+.2f} s)")
    lines = runs.read_text().splitlines() if runs.exists() else []
    check(len(lines) == 1, f"the program is not started again by the snooze ({len(lines)} runs)")
    check(stored_snooze(d, 1) is None and stored_snooze(d, 2) is None, "both snoozes are taken out of the store")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def snooze_outlives_a_restart(d, a11y, term):
    fresh_settings(d, {}, alarm_keys(1, "07", "30", "Restart me"))
    clock = MovableClock(d)
    horlum, w = start_watched(d, term, "07:30:00", env=a11y.env, clock=clock)
    w.until(lambda t, title, popups: popups, timeout=20, what="the alarm's popup")
    due = snooze_popup(d, w, w.popup_order[0], 1)
    d.stop_program(horlum)
    check(stored_snooze(d, 1) == due, "the snooze is still stored after the program ended")

    # Started again two minutes after the snooze's moment: the popup at once, once, marked late.
    clock.set_to(clock_of(due + 120))
    d.activate(term)
    horlum = d.start_program("Horlum", env=dict(clock.env, **a11y.env))
    started = time.monotonic()
    w = Watcher(d, term)
    w.until(lambda t, title, popups: popups, timeout=15, what="the snoozed popup")
    measured(f"snoozed popup {w.first_seen[w.popup_order[0]] - started:.2f} s after the start")
    # Three ticks of the program's clock in the xterm: a second popup would have come by then.
    w.ticks_on(3)
    check(len(w.popup_order) == 1 and len(d.find_windows(name="^" + POPUP_TITLE)) == 1,
          f"one popup ({w.popup_order})")
    late = f"Snoozed until {clock_of(due)[:5]}"
    shown = d.wait_for(lambda: popup_names(a11y), timeout=10, what="the popup on the accessibility bus")
    check(len(shown) == 1 and late in shown[0] and "Restart me" in shown[0],
          f"it is the alarm's popup, marked \"{late}\" ({shown})")
    d.screenshot("alarm-popup-snoozed-restart")
    check(stored_snooze(d, 1) is None, "the snooze is taken out of the store")
    d.stop_program(horlum)

    # And not again at the next start.
    d.activate(term)
    horlum = d.start_program("Horlum", env=dict(clock.env, **a11y.env))
    d.wait_for(lambda: a11y.tree("Horalume"), timeout=15, what="Horlum on the accessibility bus")
    w = Watcher(d, term)
    w.ticks_on(3)  # a popup at the start would have come by the third tick
    check(not w.popup_order and not d.find_windows(name="^" + POPUP_TITLE), "the next start shows no popup")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with Desktop(pulse=True) as d, Accessibility(d) as a11y:
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        for scenario in (snoozed_popups_come_back, snooze_outlives_a_restart):
            check.scenario(d, scenario, a11y, term)


main()
check.finish()
