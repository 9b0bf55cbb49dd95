"""Sound for the end-to-end tests: a PulseAudio server with one null sink, the sink's monitor recorded to
WAV files, and what is heard in a recording (its loudest sample, when sound starts and ends, its bursts)."""

import array
import os
import re
import select
import subprocess
import time
import wave

from timing import scaled, wait_until

SINK_NAME = "horalume_sink"


class Recording:
    """The null sink's monitor being recorded; stop() writes the WAV file and returns its path."""

    RATE = 44100
    CHANNELS = 2

    def __init__(self, desktop, path):
        self._path = path
        self._chunks = []
        # (test's monotonic time, bytes received so far) at each arrival, to place the sound in time.
        self.arrivals = []
        self._received = 0
        self._popen = desktop._spawn(
            "parecord", ["parecord", "--raw", "--format=s16le", f"--rate={self.RATE}",
                         f"--channels={self.CHANNELS}", f"--device={SINK_NAME}.monitor", "--latency-msec=20"],
            stdout=subprocess.PIPE)
        self._desktop = desktop

    def _drain(self, until, wanted=None):
        fd = self._popen.stdout.fileno()
        while time.monotonic() < until:
            if wanted is not None and sum(len(c) for c in self._chunks) >= wanted:
                return
            ready, _, _ = select.select([fd], [], [], max(0.0, min(0.1, until - time.monotonic())))
            if ready:
                data = os.read(fd, 65536)
                if not data:
                    return
                self._chunks.append(data)
                self._received += len(data)
                self.arrivals.append((time.monotonic(), self._received))

    def first_frame_time(self):
        """The test's monotonic time at which the recording's first frame was captured, or None before any
        data: each arrival is at most the stream's latency after its last frame, so the earliest estimate
        is the best. A sound found t seconds into the recording was heard at first_frame_time() + t."""
        byte_rate = self.RATE * 2 * self.CHANNELS
        return min((t - size / byte_rate for t, size in self.arrivals), default=None)

    def wait_live(self, timeout=10):
        """Waits until the stream delivers its first frames: from then on, a sound is recorded whole."""
        deadline = time.monotonic() + scaled(timeout)
        while not self.arrivals and time.monotonic() < deadline:
            self._fail_if_ended()
            self._drain(min(deadline, time.monotonic() + 0.1))
        if not self.arrivals:
            raise AssertionError(f"the recording stream delivered nothing within {scaled(timeout)} s")
        return self

    def _fail_if_ended(self):
        if self._popen.poll() is not None:
            raise AssertionError(f"parecord ended ({self._popen.returncode}): "
                                 f"{self._desktop.program_output(self._popen)}")

    def stop_after(self, moment, margin=0.1):
        """Stops once the frames recorded reach `margin` seconds past `moment` (the test's monotonic time):
        a sound that ended by then is recorded whole."""
        byte_rate = self.RATE * 2 * self.CHANNELS
        deadline = time.monotonic() + scaled(10)
        while time.monotonic() < deadline:
            first = self.first_frame_time()
            if first is not None and first + self._received / byte_rate >= moment + margin:
                break
            self._fail_if_ended()
            self._drain(min(deadline, time.monotonic() + 0.05))
        return self.stop()

    def record_for(self, seconds):
        """Keeps exactly `seconds` of sound from the moment the stream delivers data."""
        wanted = int(seconds * self.RATE) * 2 * self.CHANNELS
        self._drain(time.monotonic() + seconds + scaled(10.0), wanted)
        return self.stop(wanted)

    def stop(self, limit=None):
        self._drain(time.monotonic() + 0.05)
        self._desktop.stop_program(self._popen)
        data = b"".join(self._chunks)
        if limit is not None:
            if len(data) < limit:
                raise AssertionError(f"recording delivered {len(data)} of {limit} bytes")
            data = data[:limit]
        data = data[: len(data) - len(data) % (2 * self.CHANNELS)]
        with wave.open(str(self._path), "wb") as out:
            out.setnchannels(self.CHANNELS)
            out.setsampwidth(2)
            out.setframerate(self.RATE)
            out.writeframes(data)
        return self._path


class SoundAccess:
    """The desktop's sound server (Desktop(pulse=True)). Needs tmp, env, pulse, _spawn, _run (Desktop)."""

    def _start_pulse(self):
        folder = self.tmp / "pulse"
        folder.mkdir()
        self.pulse_socket = folder / "native"
        script = folder / "server.pa"
        script.write_text(
            f"load-module module-null-sink sink_name={SINK_NAME} rate=44100 channels=2\n"
            f"load-module module-native-protocol-unix auth-anonymous=1 socket={self.pulse_socket}\n"
            f"set-default-sink {SINK_NAME}\n")
        # Root is allowed to run a per-user server (with a warning); its cookie and state stay in the
        # temporary home, and it never exits on its own.
        popen = self._spawn("pulseaudio", [
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
            "--use-pid-file=no", "--system=no", "--disable-shm=yes", "--log-target=stderr",
            "-F", str(script)])
        self.env["PULSE_SERVER"] = f"unix:{self.pulse_socket}"

        def ready():
            self._fail_if_dead(popen, "pulseaudio")
            r = self._run(["pactl", "list", "short", "sinks"], check=False)
            return r.returncode == 0 and SINK_NAME in r.stdout
        wait_until(ready, timeout=20, what="the PulseAudio server and its null sink")


    def start_recording(self):
        """Starts recording the null sink's monitor; call .stop() on the result for the WAV path."""
        if not self.pulse:
            raise AssertionError("recording needs Desktop(pulse=True)")
        self._counter += 1
        return Recording(self, self.tmp / f"recording-{self._counter:02d}.wav")

    def record_sink(self, seconds):
        return self.start_recording().record_for(seconds)

    @staticmethod
    def peak(path):
        with wave.open(str(path), "rb") as wav:
            if wav.getsampwidth() != 2:
                raise AssertionError(f"{path}: only 16-bit recordings are measured")
            samples = array.array("h", wav.readframes(wav.getnframes()))
        if not samples:
            return 0.0
        return max(abs(s) for s in samples) / 32768.0

    def sink_inputs(self, pid=None):
        """The streams playing on the sound server now, as dicts of their properties ("media.name",
        "application.process.id", ...); with pid only those of that process."""
        streams = []
        for block in self.run(["pactl", "list", "sink-inputs"]).stdout.split("Sink Input #")[1:]:
            props = dict(re.findall(r'^\s*([\w.]+) = "(.*)"$', block, re.M))
            if pid is None or props.get("application.process.id") == str(pid):
                streams.append(props)
        return streams


def audible_span(path, threshold=0.01):
    """(seconds into the recording of the first and of the last sample louder than threshold), or None."""
    with wave.open(str(path), "rb") as wav:
        channels, rate = wav.getnchannels(), wav.getframerate()
        data = wav.readframes(wav.getnframes())
    samples = memoryview(data).cast("h")
    limit = threshold * 32768
    first = next((i for i in range(len(samples)) if abs(samples[i]) > limit), None)
    if first is None:
        return None
    last = next(i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > limit)
    return first / channels / rate, last / channels / rate


def bursts(path, threshold=0.01, gap=0.2):
    """The sounds in a recording as (start, end) in seconds, sounds closer than `gap` counted as one."""
    with wave.open(str(path), "rb") as wav:
        channels, rate = wav.getnchannels(), wav.getframerate()
        data = wav.readframes(wav.getnframes())
    samples = memoryview(data).cast("h")
    limit = threshold * 32768
    found = []
    for i in range(0, len(samples), channels):
        if abs(samples[i]) > limit:
            t = i / channels / rate
            if found and t - found[-1][1] < gap:
                found[-1][1] = t
            else:
                found.append([t, t])
    return [tuple(b) for b in found]
