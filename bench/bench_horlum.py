#!/usr/bin/python3
"""Cost of the tray program Horlum on a private Xvfb with icewm: its title clock tick and its idle memory.

    /usr/bin/python3 bench/bench_horlum.py [--program-dir DIR] [--bench-dir DIR] [--seconds 10]
                                           [--settle 3] [--no-pulse] [--system-bus] [--libraries]

DIR defaults: the program folder is HORALUME_PROGRAM_DIR, else build/programs; the benchmarks are in the
program folder's sibling bench/ (build/bench). Build Horlum, bench_title_tick and reference_tray first:
    ninja -C build Horlum bench_title_tick reference_tray

1. An xterm is made active and bench_title_tick --use-active stamps it: X round trips per tick (budget:
   at most 2) and processor time per tick (Google Benchmark's CPU time; wall time includes waiting for
   the X server).
2. Horlum (default settings, its title clock running on the xterm) and reference_tray (a bare Qt 6 tray
   program with two timers) run side by side. After --settle seconds VmRSS is sampled once a second for
   --seconds; the median is reported with the ratio Horlum / reference (budget: at most 1.3). The processor
   time each spends in that window (/proc/<pid>/task/*/schedstat, all threads) is scaled to one minute.
   PSS (from /proc/<pid>/smaps_rollup) is shown as well: it shares the pages of common libraries out.
   --libraries lists what Horlum maps that the reference does not, largest resident share first.

Both programs get the desktop's private, empty settings folder, no session or system bus, and, unless
--no-pulse, a private PulseAudio server with a null sink, as a desktop with sound would have; --system-bus
adds a private system bus with a mock of systemd-logind (Horlum asks it whether it may log off). A
measurement, not a test: it prints figures and exits 0 when everything ran (1 when something failed to
start), whether or not a budget is kept.
"""

import argparse
import json
import os
import pathlib
import statistics
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from harness import Desktop  # noqa: E402
from procstats import cpu_ns, kib_field  # noqa: E402

RSS_BUDGET = 1.3
TRIPS_BUDGET = 2.0


def mapped_rss(pid):
    """Resident KiB per mapped file (anonymous memory under "[anon]", heap and stacks by their names)."""
    sizes = {}
    current = None
    for line in pathlib.Path(f"/proc/{pid}/smaps").read_text().splitlines():
        fields = line.split()
        if not fields:
            continue
        if "-" in fields[0] and not fields[0].endswith(":"):
            current = fields[5] if len(fields) > 5 else "[anon]"
        elif fields[0] == "Rss:" and current is not None:
            sizes[current] = sizes.get(current, 0) + int(fields[1])
    return sizes


def run_tick_bench(d, bench_dir, window, out_json):
    binary = bench_dir / "bench_title_tick"
    if not binary.exists():
        raise SystemExit(f"{binary} does not exist (build it: ninja -C <build> bench_title_tick)")
    d.activate(window)
    r = d.run([binary, "--use-active", "--benchmark_min_time=2", f"--benchmark_out={out_json}",
               "--benchmark_out_format=json"], check=False, timeout=300)
    if r.returncode != 0:
        raise SystemExit(f"bench_title_tick failed ({r.returncode}):\n{r.stdout}\n{r.stderr}")
    runs = [b for b in json.loads(pathlib.Path(out_json).read_text())["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"]
    if not runs or runs[0].get("error_occurred"):
        raise SystemExit(f"bench_title_tick reported an error:\n{r.stdout}\n{r.stderr}")
    return r.stdout, runs[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program-dir", help="folder of Horlum (default HORALUME_PROGRAM_DIR or build/programs)")
    parser.add_argument("--bench-dir", help="folder of bench_title_tick and reference_tray (default ../bench)")
    parser.add_argument("--seconds", type=float, default=10.0, help="sampling window (default 10)")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds to wait after start (default 3)")
    parser.add_argument("--no-pulse", action="store_true", help="no PulseAudio server on the desktop")
    parser.add_argument("--system-bus", action="store_true", help="a private system bus with a logind mock")
    parser.add_argument("--libraries", action="store_true",
                        help="list the mappings Horlum has and the reference has not")
    args = parser.parse_args()

    program_dir = pathlib.Path(args.program_dir or os.environ.get("HORALUME_PROGRAM_DIR")
                               or HERE.parent / "build" / "programs").resolve()
    bench_dir = pathlib.Path(args.bench_dir).resolve() if args.bench_dir else program_dir.parent / "bench"
    os.environ["HORALUME_PROGRAM_DIR"] = str(program_dir)
    reference = bench_dir / "reference_tray"
    for path in (program_dir / "Horlum", reference):
        if not path.exists():
            raise SystemExit(f"{path} does not exist (build it first)")

    with Desktop(wm=True, pulse=not args.no_pulse, logind=args.system_bus) as d:
        _, xterm = d.start_xterm("bench shell")
        bench_output, tick = run_tick_bench(d, bench_dir, xterm, d.tmp / "tick.json")

        d.activate(xterm)
        programs = {"Horlum": d.start_program("Horlum")}
        d.wait_for(lambda: len(d.tray_icons()) == 1, timeout=20, what="Horlum's tray icon")
        programs["reference"] = d.start_command([reference], name="reference_tray")
        d.wait_for(lambda: len(d.tray_icons()) == 2, timeout=20, what="the reference's tray icon")
        d.activate(xterm)
        d.wait_for(lambda: d.title(xterm) not in (None, "bench shell"), timeout=10,
                   what="Horlum's clock in the xterm's title")
        time.sleep(args.settle)
        for name, popen in programs.items():
            if popen.poll() is not None:
                print(f"{name} ended early:\n{d.program_output(popen)}", file=sys.stderr)
                return 1

        rss = {name: [] for name in programs}
        pss = {name: [] for name in programs}
        start_cpu = {name: cpu_ns(p.pid) for name, p in programs.items()}
        start = time.monotonic()
        samples = max(1, round(args.seconds))
        for i in range(samples):
            time.sleep(args.seconds / samples)
            for name, p in programs.items():
                rss[name].append(kib_field(f"/proc/{p.pid}/status", "VmRSS"))
                pss[name].append(kib_field(f"/proc/{p.pid}/smaps_rollup", "Pss"))
        elapsed = time.monotonic() - start
        cpu_per_min = {name: (cpu_ns(p.pid) - start_cpu[name]) / 1e6 * 60.0 / elapsed
                       for name, p in programs.items()}
        hwm = {name: kib_field(f"/proc/{p.pid}/status", "VmHWM") for name, p in programs.items()}
        threads = {name: kib_field(f"/proc/{p.pid}/status", "Threads") for name, p in programs.items()}
        clock_title = d.title(xterm)
        maps = {name: mapped_rss(p.pid) for name, p in programs.items()} if args.libraries else None

    print("== title clock tick (bench_title_tick --use-active, an xterm active under icewm) ==")
    print(bench_output.rstrip())
    trips = tick.get("round_trips_per_tick", float("nan"))
    unit = tick.get("time_unit", "us")
    print(f"round trips per tick {trips:.2f} (budget {TRIPS_BUDGET:.0f}: "
          f"{'kept' if trips <= TRIPS_BUDGET else 'OVER'}), CPU time per tick {tick['cpu_time']:.1f} {unit}, "
          f"wall time per tick {tick['real_time']:.1f} {unit}")
    print()
    setting = ["PulseAudio null sink" if not args.no_pulse else "no sound server",
               "system bus with logind mock" if args.system_bus else "no system bus"]
    print(f"== idle memory and processor time ({', '.join(setting)}) ==")
    print(f"xterm title while sampling: {clock_title!r}")
    print(f"{samples} samples over {elapsed:.1f} s after {args.settle:.0f} s settling")
    print(f"{'program':<10} {'VmRSS KiB':>10} {'(min-max)':>15} {'VmHWM KiB':>10} {'Pss KiB':>9} "
          f"{'threads':>8} {'CPU ms/min':>11}")
    for name in programs:
        print(f"{name:<10} {statistics.median(rss[name]):>10.0f} "
              f"{f'({min(rss[name])}-{max(rss[name])})':>15} {hwm[name]:>10} {statistics.median(pss[name]):>9.0f} "
              f"{threads[name]:>8} {cpu_per_min[name]:>11.1f}")
    ratio = statistics.median(rss["Horlum"]) / statistics.median(rss["reference"])
    pss_ratio = statistics.median(pss["Horlum"]) / statistics.median(pss["reference"])
    print(f"ratio Horlum / reference: VmRSS {ratio:.2f} (budget {RSS_BUDGET}: "
          f"{'kept' if ratio <= RSS_BUDGET else 'OVER'}), Pss {pss_ratio:.2f}")
    print(f"Horlum idle CPU time: {cpu_per_min['Horlum']:.1f} ms per minute")

    if maps:
        print()
        print("== resident KiB of what Horlum maps beyond the reference ==")
        horlum, ref = maps["Horlum"], maps["reference"]
        rows = sorted(((kib - ref.get(path, 0), path, kib, ref.get(path, 0)) for path, kib in horlum.items()),
                      reverse=True)
        for extra, path, kib, ref_kib in rows:
            if extra >= 64 or (path not in ref and kib > 0):
                print(f"{extra:>+8} {kib:>8} {ref_kib:>8}  {path}")
        gone = sorted((kib, path) for path, kib in ref.items() if path not in horlum)
        for kib, path in reversed(gone):
            print(f"{-kib:>+8} {0:>8} {kib:>8}  {path} (only the reference)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
