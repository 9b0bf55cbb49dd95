#!/usr/bin/python3
"""Where an idle desktop clock spends its time: HorlumTF beside reference_clock (bench/reference_clock.cpp)
in the same run on a private Xvfb with icewm, measured by one of two tools.

    /usr/bin/python3 bench/profile_addon_idle.py [--tool callgrind|strace] [--seconds 30] [--top 25]

callgrind: both run under valgrind with instrumentation off; after the start-up it is switched on for
--seconds, then the counts are dumped. Prints the instructions per second of each and the --top functions
by inclusive count (callgrind_annotate --inclusive=yes), which shows what a tick costs and where.
strace: both run as they are; strace -c -f follows each for --seconds. Prints the system calls per
second: wake-ups, round trips, hand-overs between threads.

HORALUME_PROGRAM_DIR (default build/programs) names the program folder; reference_clock is in its sibling
bench/. Needs valgrind (callgrind_control, callgrind_annotate) or strace. A measurement, not a test.
"""

import argparse
import os
import pathlib
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from harness import Desktop  # noqa: E402

SETTLE_SECONDS = 8  # start-up under valgrind is slow


def programs():
    program_dir = pathlib.Path(os.environ.get("HORALUME_PROGRAM_DIR") or HERE.parent / "build" / "programs").resolve()
    os.environ["HORALUME_PROGRAM_DIR"] = str(program_dir)
    found = {"HorlumTF": program_dir / "HorlumTF", "reference": program_dir.parent / "bench" / "reference_clock"}
    for name, path in found.items():
        if not path.exists():
            raise SystemExit(f"{path} is not built")
    return found


def wait_for_windows(d):
    d.wait_for(lambda: d.find_windows(name="^Twinface$"), timeout=120, what="the Twinface window")
    d.wait_for(lambda: d.find_windows(name="^ReferenceClock$"), timeout=120, what="the reference window")
    time.sleep(SETTLE_SECONDS)


def callgrind(d, paths, seconds, top, out):
    started = {}
    for name, path in paths.items():
        started[name] = d.start_command(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                         f"--callgrind-out-file={out}/{name}.%p", str(path)], name=name)
    wait_for_windows(d)
    for popen in started.values():
        subprocess.run(["callgrind_control", "-i", "on", str(popen.pid)], check=True, capture_output=True)
    time.sleep(seconds)
    for popen in started.values():
        subprocess.run(["callgrind_control", "-d", str(popen.pid)], check=True, capture_output=True)
    time.sleep(1)
    for name, popen in started.items():
        dump = f"{out}/{name}.{popen.pid}.1"
        text = subprocess.run(["callgrind_annotate", "--inclusive=yes", dump], capture_output=True,
                              text=True, check=True).stdout
        total = int(re.search(r"^([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", text, re.M).group(1).replace(",", ""))
        print(f"== {name}: {total / seconds:,.0f} instructions a second ({dump})")
        rows = [line for line in text.splitlines() if re.match(r"^\s*[\d,]+ \(", line) and "???:0x" not in line
                and "PROGRAM TOTALS" not in line]
        for line in rows[:top]:
            print("  " + re.sub(r" \[/[^\]]*\]$", "", line)[:150])


def strace(d, paths, seconds, out):
    started = {name: d.start_command([str(path)], name=name) for name, path in paths.items()}
    wait_for_windows(d)
    tracers = {name: subprocess.Popen(["strace", "-c", "-f", "-o", f"{out}/{name}.strace", "-p", str(p.pid)],
                                      stderr=subprocess.DEVNULL) for name, p in started.items()}
    time.sleep(seconds)
    for tracer in tracers.values():
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=30)
    for name in started:
        print(f"== {name}: system calls a second")
        for line in pathlib.Path(f"{out}/{name}.strace").read_text().splitlines():
            fields = line.split()
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                print(f"  {fields[-1]:<16} {int(fields[3]) / seconds:6.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", choices=("callgrind", "strace"), default="callgrind")
    parser.add_argument("--seconds", type=float, default=30.0, help="measuring window (default 30)")
    parser.add_argument("--top", type=int, default=25, help="functions listed for callgrind (default 25)")
    args = parser.parse_args()
    paths = programs()
    out = tempfile.mkdtemp(prefix="horalume-profile-")
    with Desktop(wm=True) as d:
        if args.tool == "callgrind":
            callgrind(d, paths, args.seconds, args.top, out)
        else:
            strace(d, paths, args.seconds, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
