#!/usr/bin/python3
"""Idle cost of a desktop clock: resident memory (VmRSS) and CPU time per minute of HorlumTF, measured
beside reference_clock (bench/reference_clock.cpp: a bare Qt window showing the date and time) in the same
run on a private Xvfb with icewm, and given as ratios.

    HORALUME_PROGRAM_DIR=build/programs /usr/bin/python3 bench/bench_addon_memory.py [--seconds 60]

Both redraw once a second. After a settling time the CPU time each process spends during the
sampling window is read from /proc/<pid>/schedstat (nanoseconds) and scaled to one minute; the resident
memory is VmRSS at the end of the window. A measurement, not a test: it prints figures and exits 0.
"""

import argparse
import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import Desktop  # noqa: E402
from procstats import cpu_ns, kib_field  # noqa: E402


def reference_program():
    """bench/reference_clock from the build folder beside the program folder."""
    program_dir = pathlib.Path(os.environ["HORALUME_PROGRAM_DIR"])
    path = program_dir.parent / "bench" / "reference_clock"
    if not path.exists():
        raise SystemExit(f"{path} is not built (ninja -C {program_dir.parent} reference_clock)")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seconds", type=float, default=60.0, help="sampling window (default 60)")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds to wait after start (default 5)")
    args = parser.parse_args()
    if not os.environ.get("HORALUME_PROGRAM_DIR"):
        here = pathlib.Path(__file__).resolve().parent.parent
        os.environ["HORALUME_PROGRAM_DIR"] = str(here / "build" / "programs")
    # The programs start in the desktop's own home folder: a relative folder would name nothing there.
    os.environ["HORALUME_PROGRAM_DIR"] = str(pathlib.Path(os.environ["HORALUME_PROGRAM_DIR"]).resolve())

    with Desktop(wm=True) as d:
        clocks = {
            "HorlumTF": d.start_program("HorlumTF"),
            "reference": d.start_command([str(reference_program())], name="reference_clock"),
        }
        d.wait_for(lambda: d.find_windows(name="^Twinface$"), timeout=15, what="the Twinface window")
        d.wait_for(lambda: d.find_windows(name="^ReferenceClock$"), timeout=15, what="the reference window")
        time.sleep(args.settle)
        for name, popen in clocks.items():
            if popen.poll() is not None:
                raise SystemExit(f"{name} ended early: {d.program_output(popen)}")

        start_cpu = {name: cpu_ns(p.pid) for name, p in clocks.items()}
        start = time.monotonic()
        time.sleep(args.seconds)
        elapsed = time.monotonic() - start
        figures = {}
        for name, p in clocks.items():
            used_ms = (cpu_ns(p.pid) - start_cpu[name]) / 1e6
            figures[name] = {
                "rss_kib": kib_field(f"/proc/{p.pid}/status", "VmRSS"),
                "hwm_kib": kib_field(f"/proc/{p.pid}/status", "VmHWM"),
                "cpu_ms_per_min": used_ms * 60.0 / elapsed,
            }

    print(f"sampling window {elapsed:.1f} s (CPU scaled to one minute), after {args.settle:.0f} s settling")
    print(f"{'program':<10} {'VmRSS KiB':>10} {'VmHWM KiB':>10} {'CPU ms/min':>11}")
    for name, f in figures.items():
        print(f"{name:<10} {f['rss_kib']:>10} {f['hwm_kib']:>10} {f['cpu_ms_per_min']:>11.1f}")
    tf, xc = figures["HorlumTF"], figures["reference"]
    rss_ratio = tf["rss_kib"] / xc["rss_kib"] if xc["rss_kib"] else float("nan")
    cpu_ratio = tf["cpu_ms_per_min"] / xc["cpu_ms_per_min"] if xc["cpu_ms_per_min"] else float("nan")
    print(f"ratio HorlumTF / reference: VmRSS {rss_ratio:.2f}, CPU time {cpu_ratio:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
