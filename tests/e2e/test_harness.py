"""The harness itself: a desktop with window manager, tray, sound server and logind mock comes up, each part
answers, and everything it started is gone afterwards."""

import math
import os
import pathlib
import struct
import sys
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, scaled  # noqa: E402

check = Checks()


def write_tone(path, seconds=2.0, frequency=440.0, rate=44100, amplitude=0.5):
    frames = bytearray()
    for i in range(int(seconds * rate)):
        frames += struct.pack("<h", int(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / rate)))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child we have already reaped is gone; a zombie of ours would still answer kill(0).
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ", 1)[1][0] != "Z"
    except FileNotFoundError:
        return False


with Desktop(wm=True, pulse=True, logind=True) as d:
    started = [p.pid for _, p in d._processes]
    tmp = d.tmp

    # Display and window manager
    check(d.display and d.env["DISPLAY"] == d.display, "DISPLAY is the private display")
    check(d.tray_available(), "icewm owns the system tray selection")
    xterm, window = d.start_xterm("Harness Ünïcode ✓", wm_class="HarnessTerm")
    check(window in d.find_windows(wm_class="HarnessTerm"), "find_windows finds the xterm by class")
    d.activate(window)
    check(d.active_window() == window, "the activated xterm is the active window")
    check(d.title(window) == "Harness Ünïcode ✓", f"title read back: {d.title(window)!r}")
    x, y, w, h = d.window_geometry(window)
    check(w > 100 and h > 100, f"xterm geometry {x},{y} {w}x{h}")
    d.move_pointer(x + w // 2, y + h // 2)
    check(d.pointer() == (x + w // 2, y + h // 2), "pointer moved")
    shot = d.screenshot("harness-desktop")
    check(shot.exists() and shot.stat().st_size > 1000, "screenshot written")

    # Settings file
    d.write_settings("Clock", {"Format": "hh:mm", "Unicode": "Grüße"})
    d.write_settings("Clock", {"Other": "1"})
    check(d.read_setting("Clock", "Format") == "hh:mm" and d.read_setting("Clock", "Unicode") == "Grüße"
          and d.read_setting("Clock", "Other") == "1", "settings written and read back, nothing lost")
    # QSettings would read an unquoted comma as a list and drop outer blanks: such values are quoted.
    tricky = {"List": 'dddd, MMMM d', "Blanks": "  12:00 ", "Quote": 'say "hi" \\ back', "At": "@home"}
    d.write_settings("Alarm 1", tricky)
    text = d.settings_path().read_text(encoding="utf-8")
    check('[Alarm%201]' in text and 'List="dddd, MMMM d"' in text and 'At=@@home' in text,
          f"QSettings escaping in the file:\n{text}")
    check(all(d.read_setting("Alarm 1", k) == v for k, v in tricky.items()),
          f"escaped values read back: {[d.read_setting('Alarm 1', k) for k in tricky]}")

    # Sound: a tone played into the null sink shows up in the monitor recording; silence does not.
    silence = d.record_sink(0.5)
    check(d.peak(silence) < 0.01, f"silence records as silence (peak {d.peak(silence):.3f})")
    tone = d.tmp / "tone.wav"
    write_tone(tone)
    recording = d.start_recording().wait_live()  # the stream is up before the tone starts
    player = d.start_command(["paplay", str(tone)])
    player.wait(timeout=scaled(20))
    path = recording.stop()
    check(player.returncode == 0, f"paplay exit code {player.returncode}: {d.program_output(player)}")
    peak = d.peak(path)
    check(peak > 0.2, f"the recorded tone is not silent (peak {peak:.3f})")

    # Session: a call to the logind mock on the private system bus is seen.
    d.run(["dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.login1", "/org/freedesktop/login1",
           "org.freedesktop.login1.Manager.PowerOff", "boolean:true"])
    calls = d.logind_calls()
    check(("PowerOff", [True]) in calls, f"PowerOff(true) seen by the mock: {calls}")

check(not tmp.exists(), "temp folder removed")
for pid in started:
    check(not alive(pid), f"process {pid} stopped")

check.finish()
