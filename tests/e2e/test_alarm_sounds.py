"""Alarm sounds that play without holding Horlum, on a real desktop with a PulseAudio null sink and the
program's clock set by libfaketime (moved forward while the program runs, the way time passing looks to
it): a 75-second sound of a 07:30 alarm plays on while the title clock keeps ticking and both 07:31
alarms open their popups, which stand apart; OK on the sound's popup takes its stream off the sound
server at once. Sound files are played by their content, whatever their name says ("Ring.WAV", a FLAC
file), and an https: entry is handed to the desktop's opener.

Timing is read off the program itself (alarm_rig.py)."""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import (FAKETIME_LIB, LEAD_SECONDS, MovableClock, alarm_keys, eventually,  # noqa: E402
                       fresh_settings, measured, sink_inputs, stamp_seconds, start_watched,
                       write_long_tone, write_script)
from harness import Checks, Desktop, scaled, within  # noqa: E402

check = Checks()


def long_sound_and_two_popups(d, term):
    tone = write_long_tone(d, d.tmp / "Long Tone.wav", 75)
    fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", "Long sound", str(tone)),
                               **alarm_keys(2, "07", "31", "Second"),
                               **alarm_keys(3, "07", "31", "Third")))
    clock = MovableClock(d)
    horlum, w = start_watched(d, term, "07:30:00", clock=clock)
    w.until(lambda t, title, popups: popups, timeout=LEAD_SECONDS + 8, what="the 07:30 popup")
    first = w.popup_order[0]
    d.wait_for(lambda: sink_inputs(d, horlum.pid), timeout=5, what="Horlum's stream on the sound server")

    # The title clock goes on while the sound plays: back in the xterm, its stamp keeps moving.
    d.activate(term)
    _, title, _ = w.until(lambda t, title, p: stamp_seconds(title) is not None, timeout=5, what="a stamp")
    start = stamp_seconds(title)
    w.until(lambda t, title, p: (stamp_seconds(title) or 0) >= start + 2, timeout=8,
            what="the title clock to tick on during the sound")
    check(sink_inputs(d, horlum.pid), "the sound still plays while the title clock ticks")

    # A minute passes (the clock moved, as if it had): both 07:31 alarms come while the sound plays.
    clock.set_to("07:30:57")
    w.until(lambda t, title, popups: len(popups) >= 3, timeout=15, what="both 07:31 popups")
    playing = sink_inputs(d, horlum.pid)
    check(len(playing) == 1 and playing[0].get("media.name") == tone.name,
          f"both 07:31 popups came while the 07:30 sound plays ({[s.get('media.name') for s in playing]})")
    second, third = w.popup_order[1:3]
    d.wait_for(lambda: d.window_geometry(second)[:2] != d.window_geometry(third)[:2], timeout=5,
               what="the two 07:31 popups to stand apart")
    measured(f"07:31 popups at {d.window_geometry(second)[:2]} and {d.window_geometry(third)[:2]}")
    d.screenshot("alarm-sounds-cascade")

    # OK on the sound's popup: the popup closes and the stream leaves the server within a second.
    d.activate(first)
    d.key(0, "Return")
    w.until(lambda t, title, popups: first not in popups, timeout=5, what="the 07:30 popup to close")
    closed = time.monotonic()
    d.wait_for(lambda: not sink_inputs(d, horlum.pid), timeout=5, what="the stream to end")
    gone = time.monotonic() - closed
    measured(f"stream gone {gone:.2f} s after the popup closed")
    check(within(gone, 1.0), f"OK stops the alarm's sound within {scaled(1.0)} s ({gone:.2f} s)")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def sound_files_by_content(d, term):
    out = d.tmp / "opener"
    (out / "bin").mkdir(parents=True)
    write_script(out / "bin" / "xdg-open", f"printf '%s\\n' \"$@\" >> '{out}/opened'")
    ring = write_long_tone(d, d.tmp / "Ring.WAV", 2, 523)
    flac = d.tmp / "bell.flac"
    d.run(["sox", write_long_tone(d, d.tmp / "bell source.wav", 2, 659), flac])
    fresh_settings(d, {}, dict(**alarm_keys(1, "10", "00", "Ring", str(ring), popup=False),
                               **alarm_keys(2, "10", "00", "Bell", str(flac), popup=False),
                               **alarm_keys(3, "10", "00", "Web", "https://example.org/alarm", popup=False)))
    horlum, w = start_watched(d, term, "10:00:00",
                              env={"PATH": f"{out / 'bin'}:{d.env.get('PATH', '/usr/bin:/bin')}"})
    heard = set()

    def both_heard():
        heard.update(s.get("media.name") for s in sink_inputs(d, horlum.pid))
        return {ring.name, flac.name} <= heard
    check(eventually(both_heard, LEAD_SECONDS + 10), f"Ring.WAV and the FLAC file play as sounds ({heard})")
    opened = out / "opened"
    check(eventually(opened.exists, 5), "the desktop's opener is called")
    w.ticks_on(2)  # a second call would come right after the first: two ticks later it has come
    lines = opened.read_text().splitlines() if opened.exists() else []
    check(lines == ["https://example.org/alarm"], f"only the https: address goes to the opener ({lines})")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with Desktop(pulse=True) as d:
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        check.scenario(d, long_sound_and_two_popups, term)
        check.scenario(d, sound_files_by_content, term)


main()
check.finish()
