"""The sound and session backends against real servers: the chime files, blocking playback into a PulseAudio
null sink, the built-in default sound and beep, a missing or hung sound server, and log off, restart and
shut down against a logind mock on a private system bus, or no bus at all."""

import array
import os
import pathlib
import socket
import sys
import threading
import time
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, scaled, within  # noqa: E402

check = Checks()

CHIMES = ["Hrl_Full.wav", "Hrl_Qua1.wav", "Hrl_Half.wav", "Hrl_Qua2.wav"]
LOGIND_SERVICE = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
MANAGER = "org.freedesktop.login1.Manager"
MOCK = "org.freedesktop.DBus.Mock"


def probe_path():
    path = os.environ.get("HORALUME_BACKENDPROBE")
    if not path or not pathlib.Path(path).exists():
        raise SystemExit(f"FAIL: backendprobe not found (HORALUME_BACKENDPROBE={path!r}); build the target backendprobe")
    return path


PROBE = probe_path()


def probe(d, *args, env=None, timeout=30):
    r = d.run([PROBE, *args], env=env, timeout=timeout, check=False)
    if r.returncode != 0:
        raise AssertionError(f"backendprobe {' '.join(map(str, args))} failed ({r.returncode}): {r.stderr.strip()}")
    return r.stdout.strip()


def timed_probe(d, *args, env=None):
    start = time.monotonic()
    out = probe(d, *args, env=env)
    return out, time.monotonic() - start


def samples_of(path):
    """Samples of a 16-bit WAV file as floats in -1..1 (channels interleaved), with its rate and channels."""
    with wave.open(str(path), "rb") as wav:
        if wav.getsampwidth() != 2:
            raise AssertionError(f"{path}: not 16-bit")
        data = array.array("h", wav.readframes(wav.getnframes()))
        return [s / 32768.0 for s in data], wav.getframerate(), wav.getnchannels()


def audible_span(path, threshold=0.01):
    """Seconds from the first to the last sample louder than `threshold`; 0 for silence."""
    samples, rate, channels = samples_of(path)
    loud = [i for i, s in enumerate(samples) if abs(s) > threshold]
    if not loud:
        return 0.0
    return (loud[-1] - loud[0]) / channels / rate


def wav_seconds(path):
    with wave.open(str(path), "rb") as wav:
        return wav.getnframes() / wav.getframerate()


def record_while(d, action):
    """Records the null sink's monitor while `action` runs; returns (action's result, recording path)."""
    recording = d.start_recording().wait_live()  # the monitor stream is up before the sound starts
    result = action()
    return result, recording.stop_after(time.monotonic())


# ----- the chime files -----------------------------------------------------------------------------------

program_dir = pathlib.Path(os.environ.get("HORALUME_PROGRAM_DIR", ""))
contents = {}
for name in CHIMES:
    path = program_dir / name
    if not path.is_file():
        check(False, f"chime file {path} exists")
        continue
    with wave.open(str(path), "rb") as wav:
        frames, rate = wav.getnframes(), wav.getframerate()
        check(wav.getsampwidth() == 2 and wav.getnchannels() in (1, 2) and rate in (22050, 44100, 48000),
              f"{name}: 16-bit PCM at a common rate ({wav.getsampwidth()} bytes, {wav.getnchannels()} ch, {rate} Hz)")
        contents[name] = wav.readframes(frames)
    seconds = frames / rate
    check(0.3 <= seconds <= 1.5, f"{name}: short ({seconds:.2f} s)")
    peak = Desktop.peak(path)
    check(0.2 <= peak <= 0.9, f"{name}: audible but soft, peak {peak:.2f}")
    samples, _, _ = samples_of(path)
    check(abs(samples[0]) < 0.01 and abs(samples[-1]) < 0.01, f"{name}: starts and ends at silence (no click)")
check(len(set(contents.values())) == len(CHIMES), "the four chime files all sound different")
if len(contents) == len(CHIMES):
    full = wav_seconds(program_dir / "Hrl_Full.wav")
    check(all(full >= wav_seconds(program_dir / n) for n in CHIMES), "the full-hour chime is the longest")

# ----- sound with a server -------------------------------------------------------------------------------

with Desktop(wm=False, pulse=True) as d:
    check(probe(d, "sinks") == "1", "one PulseAudio sink counted")

    # Loudness and completeness: what reaches the sink is the whole file.
    for name in ("Hrl_Full.wav", "Hrl_Qua2.wav"):
        path = program_dir / name
        _, recorded = record_while(d, lambda: probe(d, "play", path))
        check(d.peak(recorded) > 0.2, f"{name} reaches the sink (peak {d.peak(recorded):.3f})")
        want, got = audible_span(path), audible_span(recorded)
        check(abs(got - want) < 0.15, f"{name}: the whole file is heard ({got:.2f} s of {want:.2f} s)")

    # A missing file, a directory and a file that is no sound all give the default sound, not silence.
    garbage = d.tmp / "notes.wav"
    garbage.write_text("this is not a sound\n")
    folder = d.tmp / "folder.wav"
    folder.mkdir()
    for label, path in (("missing file", d.tmp / "missing.wav"), ("text file", garbage), ("directory", folder)):
        _, recorded = record_while(d, lambda: probe(d, "play", path))
        span = audible_span(recorded)
        check(d.peak(recorded) > 0.1 and 0.2 < span < 0.4,
              f"{label}: the default sound plays (peak {d.peak(recorded):.3f}, {span:.2f} s)")
    _, recorded = record_while(d, lambda: probe(d, "beep"))
    span = audible_span(recorded)
    check(d.peak(recorded) > 0.1 and 0.05 < span < 0.2, f"beep is heard (peak {d.peak(recorded):.3f}, {span:.2f} s)")

    # Blocking: the call lasts as long as the sound. The null sink sleeps up to two seconds while idle, so a
    # low-latency stream of silence keeps it awake, as a sound card would be; then the timing is the file's.
    keep_awake = d.start_command(["sh", "-c", "exec pacat --latency-msec=30 --raw --format=s16le --channels=1 "
                                  "--rate=44100 < /dev/zero"], name="keep-awake")

    def sink_latency_usec():
        text = d.run(["pactl", "list", "sinks"]).stdout
        return int(text.split("Latency: ", 1)[1].split()[0])
    d.wait_for(lambda: sink_latency_usec() < 200000, timeout=10, what="the null sink to run at low latency")
    for name in CHIMES:
        length = wav_seconds(program_dir / name)
        out, wall = timed_probe(d, "play", program_dir / name)
        elapsed = int(out) / 1000.0
        check(length - 0.05 <= elapsed and within(elapsed - length, 0.6),
              f"play {name} blocks for its length ({elapsed:.2f} s for {length:.2f} s)")
        check(wall >= elapsed, f"play {name}: the probe measured inside its own run")
    out, _ = timed_probe(d, "play", d.tmp / "missing.wav")
    check(0.25 <= int(out) / 1000.0 and within(int(out) / 1000.0, 0.9), f"the default sound blocks for about 0.3 s ({out} ms)")
    d.stop_program(keep_awake)

    # Even an idle sink: the call returns once the sound has been played, never before its length.
    length = wav_seconds(program_dir / "Hrl_Qua1.wav")
    out, _ = timed_probe(d, "play", program_dir / "Hrl_Qua1.wav")
    check(length - 0.05 <= int(out) / 1000.0 and within(int(out) / 1000.0 - length, 3.0), f"play on an idle sink blocks ({out} ms)")

# ----- sound without a server ----------------------------------------------------------------------------

with Desktop(wm=False) as d:
    # The harness points PULSE_SERVER at a socket nobody listens on.
    out, wall = timed_probe(d, "sinks")
    check(out == "0" and within(wall, 1.5), f"no server: 0 sinks, at once ({out}, {wall:.2f} s)")
    out, wall = timed_probe(d, "play", program_dir / "Hrl_Full.wav")
    check(within(int(out) / 1000, 0.5), f"no server: play returns at once ({out} ms)")
    out, wall = timed_probe(d, "play", d.tmp / "missing.wav")
    check(within(int(out) / 1000, 0.5), f"no server: the default sound returns at once ({out} ms)")
    out, wall = timed_probe(d, "beep")
    check(within(int(out) / 1000, 0.5), f"no server: beep returns at once ({out} ms)")

    # A server that accepts connections but never answers costs a bounded wait, not a hang.
    hung_path = d.tmp / "hung-pulse"
    hung = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    hung.bind(str(hung_path))
    hung.listen(8)
    held = []
    stop = threading.Event()

    def accept_and_hold():
        hung.settimeout(0.1)
        while not stop.is_set():
            try:
                held.append(hung.accept()[0])
            except OSError:
                pass
    acceptor = threading.Thread(target=accept_and_hold, daemon=True)
    acceptor.start()
    env = {"PULSE_SERVER": f"unix:{hung_path}"}
    try:
        out, wall = timed_probe(d, "sinks", env=env)
        check(out == "0" and 1.0 <= wall and within(wall, 4.0),
              f"hung server: 0 sinks after the timeout ({out}, {wall:.2f} s)")
        out, wall = timed_probe(d, "play", program_dir / "Hrl_Full.wav", env=env)
        check(within(int(out) / 1000, 3.0), f"hung server: play gives up after the timeout ({out} ms)")
        check(len(held) >= 2, f"hung server: the probes did try to connect ({len(held)} connections)")
    finally:
        stop.set()
        acceptor.join()
        for c in held:
            c.close()
        hung.close()

# ----- session with logind -------------------------------------------------------------------------------


def mock_manager(d):
    import dbus  # python3-dbus, which python3-dbusmock needs as well
    bus = dbus.bus.BusConnection(d.system_bus_address)
    return bus, bus.get_object(LOGIND_SERVICE, LOGIND_PATH)


def new_calls(d, seen):
    calls = d.logind_calls()
    return calls[seen:], len(calls)


with Desktop(wm=False, logind=True) as d:
    seen = 0
    check(probe(d, "exit-available") == "true", "logind answers: exit commands offered")
    calls, seen = new_calls(d, seen)
    check(("CanPowerOff", []) in calls, f"availability asked logind ({calls})")

    check(probe(d, "reboot") == "true", "reboot accepted")
    calls, seen = new_calls(d, seen)
    check(calls == [("Reboot", [True])], f"reboot is Reboot(interactive=true) and nothing else ({calls})")

    check(probe(d, "poweroff") == "true", "power off accepted")
    calls, seen = new_calls(d, seen)
    check(calls == [("PowerOff", [True])], f"power off is PowerOff(interactive=true) and nothing else ({calls})")

    # Log off. This mock has no GetSessionByPID, as with a process outside any session: XDG_SESSION_ID names it.
    check(probe(d, "logoff", env={"XDG_SESSION_ID": "c7"}) == "true", "log off with XDG_SESSION_ID accepted")
    calls, seen = new_calls(d, seen)
    check(("TerminateSession", ["c7"]) in calls, f"log off ends session c7 ({calls})")
    check(not any(m in ("Reboot", "PowerOff", "KillSession", "TerminateUser") for m, _ in calls),
          f"log off does nothing else ({calls})")

    # No session to be found: nothing is ended, and the answer says so.
    check(probe(d, "logoff") == "false", "log off without any session refused")
    calls, seen = new_calls(d, seen)
    check(not any(m == "TerminateSession" for m, _ in calls), f"no session: nothing terminated ({calls})")

    # The user's display session is the last resort. (The mock's own GetUser cannot join the number to
    # its path, so it is given a working one.)
    bus, manager = mock_manager(d)
    uid = os.getuid()
    manager.AddMethod(MANAGER, "GetUser", "u", "o", f'ret = "{LOGIND_PATH}/user/%d" % args[0]',
                      dbus_interface=MOCK)
    manager.AddSession("c9", "seat0", uid, "tester", True, dbus_interface=MOCK)
    import dbus
    user = bus.get_object(LOGIND_SERVICE, f"{LOGIND_PATH}/user/{uid}")
    user.Set("org.freedesktop.login1.User", "Display",
             dbus.Struct(("c9", dbus.ObjectPath(f"{LOGIND_PATH}/session/c9")), signature="so"),
             dbus_interface="org.freedesktop.DBus.Properties")
    check(probe(d, "logoff") == "true", "log off through the user's display session accepted")
    calls, seen = new_calls(d, seen)
    check(("TerminateSession", ["c9"]) in calls, f"log off ends the display session c9 ({calls})")

    # A logind that knows the process's own session: that one is ended, whatever the environment says.
    manager.AddSession("c5", "seat0", uid, "tester", True, dbus_interface=MOCK)
    manager.AddMethod(MANAGER, "GetSessionByPID", "u", "o", f'ret = "{LOGIND_PATH}/session/c5"',
                      dbus_interface=MOCK)
    popen = d.start_command([PROBE, "logoff"], env={"XDG_SESSION_ID": "c7"})
    popen.wait(timeout=scaled(30))
    check(d.program_output(popen).strip() == "true", f"log off of the own session accepted ({d.program_output(popen)!r})")
    calls, seen = new_calls(d, seen)
    check(("GetSessionByPID", [popen.pid]) in calls, f"the session is looked up by the process id ({calls})")
    terminated = [a for m, a in calls if m == "TerminateSession"]
    check(terminated == [["c5"]], f"exactly the own session c5 is ended ({terminated})")

# ----- session without a bus -----------------------------------------------------------------------------

with Desktop(wm=False) as d:
    # The harness points DBUS_SYSTEM_BUS_ADDRESS at a socket nobody listens on.
    for command in ("exit-available", "reboot", "poweroff", "logoff"):
        out, wall = timed_probe(d, command, env={"XDG_SESSION_ID": "c7"})
        check(out == "false" and within(wall, 5.0), f"no bus: {command} gives false at once ({out}, {wall:.2f} s)")

check.finish()
