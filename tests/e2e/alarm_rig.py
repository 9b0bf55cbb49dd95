"""What the alarm tests share: Horlum started with its clock set by libfaketime a few seconds before an
alarm's moment, or on a clock the test moves while the program runs; a watcher that keeps every change of
a watched xterm's stamped title and of the alarm popups with the test's own time; the section "Alarms" keys
of an alarm; a tone to use as an alarm's wave file and the sounds a recording of the null sink holds.

Timing is read off the program itself: the xterm's stamped title shows the second the program sees, so
the moment the fake clock reaches a given second is known on the test's own clock to within one poll."""

import math
import pathlib
import re
import struct
import threading
import time
import wave

from harness import eventually, scaled  # noqa: F401  (the alarm tests take eventually from here)
from program_ui import POPUP_TITLE, TIME_ONLY, measured  # noqa: F401  (shared with the alarm tests)
from sound import audible_span, bursts  # noqa: F401  (the alarm tests take them from here)

FAKETIME_LIB = pathlib.Path("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1")
# Monday 2 March 2026; every alarm below is on for all seven days anyway.
FAKE_DATE = "2026-03-02"
# Seconds between the program's start and its alarm or chime moment: room for a slow start on a loaded
# machine, with a few stamped seconds before the moment to read the timing from.
LEAD_SECONDS = 7
STAMP_TEXT = r"   (\d\d):(\d\d):(\d\d)"
STAMP = re.compile(STAMP_TEXT + "$")
TONE_SECONDS = 2.5


def seconds_of(hhmmss):
    h, m, s = (int(x) for x in hhmmss.split(":"))
    return h * 3600 + m * 60 + s


def clock_of(seconds):
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def stamp_seconds(title):
    """The second a stamped title shows, as seconds of the day; None for a title without the clock."""
    m = STAMP.search(title)
    return int(m.group(1)) * 3600 + int(m.group(2)) * 60 + int(m.group(3)) if m else None


def write_tone(path, seconds=TONE_SECONDS, frequency=523.0, rate=44100):
    """A plain sine tone, 16-bit mono, with short ramps so that it neither clicks in nor out."""
    count = int(seconds * rate)
    ramp = rate // 100
    frames = bytearray()
    for i in range(count):
        edge = min(1.0, i / ramp, (count - 1 - i) / ramp)
        frames += struct.pack("<h", int(0.5 * edge * 32767 * math.sin(2 * math.pi * frequency * i / rate)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


class BackgroundRecording:
    """Records the null sink for `seconds` on a thread of its own, so that the test can watch the windows
    meanwhile. join() gives the WAV path; heard_at(t) the test's time at which second t of it was heard."""

    def __init__(self, d, seconds):
        self.path = None
        self.error = None
        self._recording = d.start_recording().wait_live()
        self._thread = threading.Thread(target=self._run, args=(seconds,), daemon=True)
        self._thread.start()

    def _run(self, seconds):
        try:
            self.path = self._recording.record_for(seconds)
        except BaseException as error:  # reported by join()
            self.error = error

    def join(self, timeout):
        self._thread.join(scaled(timeout))
        if self._thread.is_alive():
            raise AssertionError("the recording did not finish")
        if self.error:
            raise AssertionError(f"recording failed: {self.error}")
        return self.path

    def heard_at(self, seconds_into):
        return self._recording.first_frame_time() + seconds_into


class Watcher:
    """Polls the watched xterm's title and the alarm popups (their titles begin with "Horalume Alarm"; the
    title clock stamps a popup like any other window once it is active) and keeps every change, with the
    test's monotonic time."""

    def __init__(self, d, term):
        self.d = d
        self.term = term
        self.samples = []  # (time, xterm title, {popup id: title})
        self.popup_order = []  # popup ids, first seen first
        self.first_seen = {}  # popup id -> time

    def sample(self):
        now = time.monotonic()
        title = self.d.title(self.term)
        popups = {w: self.d.title(w) for w in self.d.find_windows(name="^" + POPUP_TITLE)}
        for w in popups:
            if w not in self.first_seen:
                self.first_seen[w] = now
                self.popup_order.append(w)
        if not self.samples or self.samples[-1][1:] != (title, popups):
            self.samples.append((now, title, popups))
        return now, title, popups

    def until(self, predicate, timeout, what):
        timeout = scaled(timeout)
        deadline = time.monotonic() + timeout
        while True:
            sample = self.sample()
            if predicate(*sample):
                return sample
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}\n{self.timeline()}")
            time.sleep(0.02)

    def latest_stamp(self):
        """The latest second of the program's clock the watched xterm has shown so far, or None."""
        return max((s for s in (stamp_seconds(title) for _, title, _ in self.samples) if s is not None),
                   default=None)

    def ticks_on(self, ticks, timeout=10):
        """Activates the watched xterm and waits until its stamp shows the program's clock `ticks` seconds
        past the latest second seen so far (or past the first stamp, when none was seen): the program has
        then handled everything that came before and ticked on as often, so what would come by then has
        come. Ends early when a new popup shows, for the caller's count to tell."""
        known = len(self.popup_order)
        self.d.activate(self.term)
        base = self.latest_stamp()
        if base is None:
            _, title, _ = self.until(lambda t, title, p: stamp_seconds(title) is not None
                                     or len(self.popup_order) > known, timeout, "the watched xterm stamped")
            base = stamp_seconds(title)
        if base is not None:
            self.until(lambda t, title, p: (stamp_seconds(title) or -1) >= base + ticks
                       or len(self.popup_order) > known, timeout + ticks,
                       f"the program's clock to tick {ticks} s past {clock_of(base)}")
        return self.sample()

    def fake_origin(self, before):
        """The test's time at which the program's clock showed 00:00:00 of its fake day, from the stamps the
        xterm got before the fake second `before`: a stamp is written just after its second begins and seen
        one poll later, so the earliest reading is the best."""
        readings = []
        previous = None
        for t, title, _ in self.samples:
            second = stamp_seconds(title)
            if second is not None and second != previous and previous is not None and second < before:
                readings.append(t - second)
            previous = second
        return min(readings) if readings else None

    def timeline(self):
        start = self.samples[0][0] if self.samples else 0
        return "\n".join(f"  {t - start:7.3f}  {title!r}  {popups}" for t, title, popups in self.samples)


def fake_clock(moment):
    """Environment that starts the program's clock LEAD_SECONDS before `moment` (HH:MM:SS) on FAKE_DATE."""
    start = clock_of(seconds_of(moment) - LEAD_SECONDS)
    return {"LD_PRELOAD": str(FAKETIME_LIB), "FAKETIME": f"@{FAKE_DATE} {start}"}


def alarm_keys(n, hh, mm, text, entry="", popup=True, execute=True, on=True, days=range(1, 8)):
    """Section "Alarms" keys of alarm n; days: the weekday numbers it is active on (1 = Sunday)."""
    keys = {f"AlarmTimeH{n}": hh, f"AlarmTimeM{n}": mm, f"Alarm{n}On": "True" if on else "False",
            f"AlarmText{n}": text, f"AlarmText{n}_On": "1" if popup else "0",
            f"AlarmFile{n}": entry, f"AlarmFile{n}_On": "1" if execute else "0"}
    for day in range(1, 8):
        keys[f"Alarm{n}_{day}_On"] = "1" if day in days else "0"
    return keys


def write_script(path, body):
    """A shell script the alarm can start as a program: "#!/bin/sh", the body, and the execute bit."""
    path.write_text(f"#!/bin/sh\n{body}\n")
    path.chmod(0o755)
    return path


def fresh_settings(d, settings, alarms):
    path = pathlib.Path(d.env["XDG_CONFIG_HOME"]) / "Horalume" / "Horalume.ini"
    if path.exists():
        path.unlink()
    d.write_settings("Settings", dict(TIME_ONLY, **settings))
    d.write_settings("Alarms", alarms)
    return path


class MovableClock:
    """A fake clock the test can move while the program runs: libfaketime reads an offset from a file
    (re-read once a second), which set_to() rewrites. By default libfaketime moves the monotonic clock
    along with it, so the program cannot tell the jump from time passing; with real_monotonic it can."""

    def __init__(self, d, real_monotonic=False):
        self.path = d.tmp / "faketime-offset"
        self.env = {"LD_PRELOAD": str(FAKETIME_LIB), "FAKETIME_TIMESTAMP_FILE": str(self.path),
                    "FAKETIME_CACHE_DURATION": "1"}
        if real_monotonic:
            self.env["FAKETIME_DONT_FAKE_MONOTONIC"] = "1"

    def set_to(self, moment):
        """Makes the clock show `moment` (HH:MM:SS on FAKE_DATE) now."""
        target = time.mktime(time.strptime(f"{FAKE_DATE} {moment}", "%Y-%m-%d %H:%M:%S"))
        self.path.write_text(f"{round(target - time.time()):+d}\n")


def start_watched(d, term, moment, env=None, clock=None):
    """Starts Horlum with its clock LEAD_SECONDS before `moment` (by FAKETIME, or by a MovableClock), with
    `term` active, and waits for the first stamp; returns (process, watcher)."""
    d.activate(term)
    if clock is None:
        clock_env = fake_clock(moment)
    else:
        clock.set_to(clock_of(seconds_of(moment) - LEAD_SECONDS))
        clock_env = clock.env
    horlum = d.start_program("Horlum", env=dict(clock_env, **(env or {})))
    watcher = Watcher(d, term)
    watcher.until(lambda t, title, p: stamp_seconds(title) is not None or horlum.poll() is not None,
                  timeout=LEAD_SECONDS + 10, what="Horlum to stamp the xterm")
    if horlum.poll() is not None:
        raise AssertionError(f"Horlum ended at start ({horlum.returncode}): {d.program_output(horlum)}")
    first = stamp_seconds(d.title(term))
    if first >= seconds_of(moment):
        raise AssertionError(f"Horlum came up only at {clock_of(first)}, after its moment {moment}")
    return horlum, watcher


def origin_or_fail(watcher, moment):
    origin = watcher.fake_origin(seconds_of(moment))
    if origin is None:
        raise AssertionError(f"no stamped second seen before {moment} to read the timing from\n"
                             f"{watcher.timeline()}")
    return origin


def sink_inputs(d, pid=None):
    """The streams playing on the sound server now (Desktop.sink_inputs)."""
    return d.sink_inputs(pid)


def write_long_tone(d, path, seconds, frequency=440):
    """A tone of any length made by sox at test time (long sounds are not kept in the sources)."""
    d.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", path, "synth", str(seconds), "sine",
           str(frequency), "vol", "0.3"], timeout=60)
    return path
