#!/usr/bin/python3
"""Cost of the tray program Horlum on a private Xvfb with icewm: its title clock and its idle processor time,
sleeps and memory, side by side with a bare Qt tray program.

    /usr/bin/python3 bench/bench_horlum.py [--program-dir DIR] [--bench-dir DIR] [--seconds 30]
                                           [--settle 3] [--focus-changes 20] [--no-pulse] [--system-bus]
                                           [--libraries] [--profile PERF_DATA]

DIR defaults: the program folder is HORALUME_PROGRAM_DIR, else build/programs; the benchmarks are in the
program folder's sibling bench/ (build/bench), x11client in the bench folder's sibling tests/e2e. Build
them first:
    ninja -C build Horlum bench_title_tick reference_tray x11client

1. An xterm is made active and bench_title_tick --use-active runs the program's title clock on it,
   following the X events as the program does: X round trips per steady tick (budget: 0) and per focus
   change (budget: 2), and processor time per tick (Google Benchmark's CPU time).
2. Horlum (seconds shown, its title clock running on the xterm) and reference_tray (a bare Qt 6 tray
   program with a one-second and a half-second timer) run side by side. After --settle seconds, for
   --seconds: VmRSS sampled once a second (median), the processor time of all threads and their voluntary
   context switches (how often each went to sleep: wake-ups), both scaled to one minute. Ratios Horlum /
   reference, with the budgets: processor time 1.3, wake-ups 1.5, VmRSS 1.15. PSS (smaps_rollup) is shown
   as well: it shares the pages of common libraries out. --libraries lists what Horlum maps that the
   reference does not, largest resident share first.
   --profile then records Horlum for another --seconds with perf (Debian's linux-perf, a measuring tool,
   not a dependency) into PERF_DATA and shows where its processor time goes.
3. Focus changes between the xterm and a second one, asked of the window manager by x11client: the delay
   from the window manager's change of _NET_ACTIVE_WINDOW to Horlum's new stamp and to its give-back of the
   old window, in ms of the X server's clock (median and max; budget 50 ms).

Both programs get the desktop's private, empty settings folder (Horlum's shows the time with seconds), no
session or system bus, and, unless --no-pulse, a private PulseAudio server with a null sink, as a desktop
with sound would have; --system-bus adds a private system bus with a mock of systemd-logind. A measurement,
not a test: it prints figures and exits 0 when everything ran (1 when something failed to start), whether
or not a budget is kept.
"""

import argparse
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "e2e"))
from harness import Desktop  # noqa: E402
from procstats import cpu_ns, kib_field, voluntary_switches  # noqa: E402

CPU_BUDGET = 1.3
WAKE_BUDGET = 1.5
RSS_BUDGET = 1.15
TICK_TRIPS_BUDGET = 0.0
FOCUS_TRIPS_BUDGET = 2.0
FOCUS_DELAY_BUDGET_MS = 50
SETTINGS = {"FormTimeAddSec": "1"}  # the rest as a new user has it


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


# Where a sample of Horlum's processor time belongs: the first of these functions on its stack.
PROFILE_PARTS = (
    ("TitleEngine::Tick", "title clock: the engine's tick"),
    ("TrayProgram::onTimer1", "title clock: its timer and reading the time"),
    ("onWatchReadable", "title clock: a change of the active window"),
    ("AlarmService::tick", "alarm timer tick"),
    ("QTimerInfoList::activateTimers", "Qt: dispatching the timers"),
    ("g_main_context_iteration", "event loop: sleeping and waking (poll)"),
)
# Within the title clock's tick.
PROFILE_DETAILS = (
    "xcb_wait_for_reply", "X11WindowSystem::activeWindow", "X11WindowSystem::facts", "X11WindowSystem::setTitle",
    "X11WindowSystem::reportWindowChanges", "ComposeClockText", "currentLocalDateTime", "IsEligibleClass",
)


def profile(pid, seconds, path):
    """Records the process with perf and returns (share, part) rows and (share, function) rows of the tick."""
    try:
        subprocess.run(["perf", "record", "-q", "-F", "4999", "-g", "--call-graph", "dwarf", "-p", str(pid),
                        "-o", str(path), "--", "sleep", str(seconds)], check=True, capture_output=True, timeout=seconds + 60)
        script = subprocess.run(["perf", "script", "-i", str(path), "-F", "ip,sym"], check=True,
                                capture_output=True, text=True, timeout=600).stdout
    except (OSError, subprocess.SubprocessError) as error:
        return None, f"perf failed: {error}"
    parts, details, total = {}, {}, 0
    for sample in script.split("\n\n"):
        frames = [line.strip() for line in sample.strip().splitlines()]
        if not frames:
            continue
        total += 1
        part = next((name for key, name in PROFILE_PARTS if any(key in f for f in frames)), "other (kernel, Qt, threads)")
        parts[part] = parts.get(part, 0) + 1
        if part.startswith("title clock"):
            for key in PROFILE_DETAILS:
                if any(key in f for f in frames):
                    details[key] = details.get(key, 0) + 1
    if not total:
        return None, "perf recorded no samples"
    share = lambda rows: sorted(((100.0 * n / total, name) for name, n in rows.items()), reverse=True)
    return (share(parts), share(details)), f"{total} samples"


def verdict(value, budget):
    return "kept" if value <= budget else "OVER"


def run_tick_bench(d, bench_dir, window, out_json):
    binary = bench_dir / "bench_title_tick"
    if not binary.exists():
        raise SystemExit(f"{binary} does not exist (build it: ninja -C <build> bench_title_tick)")
    d.activate(window)
    r = d.run([binary, "--use-active", "--benchmark_min_time=2", f"--benchmark_out={out_json}",
               "--benchmark_out_format=json"], check=False, timeout=300)
    if r.returncode != 0:
        raise SystemExit(f"bench_title_tick failed ({r.returncode}):\n{r.stdout}\n{r.stderr}")
    runs = {b["name"].split("/")[0]: b for b in json.loads(pathlib.Path(out_json).read_text())["benchmarks"]
            if b.get("run_type", "iteration") == "iteration"}
    for name in ("BM_TitleTick", "BM_FocusChange"):
        if name not in runs or runs[name].get("error_occurred"):
            raise SystemExit(f"bench_title_tick: {name} reported an error:\n{r.stdout}\n{r.stderr}")
    return r.stdout, runs["BM_TitleTick"], runs["BM_FocusChange"]


def focus_delays(d, client, first, second, changes):
    """Delays (ms) from the window manager's change of the active window to the stamp and the give-back."""
    d.activate(second)
    d.wait_for(lambda: d.title(second) != "second shell", timeout=10, what="the second xterm stamped")
    r = subprocess.run([client], input=f"focus-latency\t{first}\t{second}\t{changes}\n", env=d.env,
                       capture_output=True, text=True, timeout=120)
    m = re.fullmatch(r"stamp=([-\d,]+) back=([-\d,]+)\n", r.stdout)
    if not m:
        raise SystemExit(f"x11client focus-latency answered {r.stdout!r} {r.stderr!r}")
    return [int(v) for v in m.group(1).split(",")], [int(v) for v in m.group(2).split(",")]


def delay_text(values):
    missed = sum(1 for v in values if v < 0)
    seen = [v for v in values if v >= 0]
    if not seen:
        return "none seen"
    text = f"median {statistics.median(seen):.0f} ms, max {max(seen)} ms"
    return text + (f", {missed} not seen within 2 s" if missed else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program-dir", help="folder of Horlum (default HORALUME_PROGRAM_DIR or build/programs)")
    parser.add_argument("--bench-dir", help="folder of bench_title_tick and reference_tray (default ../bench)")
    parser.add_argument("--seconds", type=float, default=30.0, help="sampling window (default 30)")
    parser.add_argument("--settle", type=float, default=3.0, help="seconds to wait after start (default 3)")
    parser.add_argument("--focus-changes", type=int, default=20, help="focus changes timed (default 20)")
    parser.add_argument("--no-pulse", action="store_true", help="no PulseAudio server on the desktop")
    parser.add_argument("--system-bus", action="store_true", help="a private system bus with a logind mock")
    parser.add_argument("--libraries", action="store_true",
                        help="list the mappings Horlum has and the reference has not")
    parser.add_argument("--profile", metavar="PERF_DATA",
                        help="record Horlum with perf after the measurement and show where its time goes")
    args = parser.parse_args()

    program_dir = pathlib.Path(args.program_dir or os.environ.get("HORALUME_PROGRAM_DIR")
                               or HERE.parent / "build" / "programs").resolve()
    bench_dir = pathlib.Path(args.bench_dir).resolve() if args.bench_dir else program_dir.parent / "bench"
    client = bench_dir.parent / "tests" / "e2e" / "x11client"
    os.environ["HORALUME_PROGRAM_DIR"] = str(program_dir)
    reference = bench_dir / "reference_tray"
    for path in (program_dir / "Horlum", reference, client):
        if not path.exists():
            raise SystemExit(f"{path} does not exist (build it first)")

    with Desktop(wm=True, pulse=not args.no_pulse, logind=args.system_bus) as d:
        d.write_settings("Settings", SETTINGS)
        _, xterm = d.start_xterm("bench shell")
        bench_output, tick, focus = run_tick_bench(d, bench_dir, xterm, d.tmp / "tick.json")
        # Every title the benchmark wrote made icewm redraw: let it work through them before measuring.
        d.wait_for(lambda: (d.property(xterm, "_NET_WM_VISIBLE_NAME") or ("", b"bench shell"))[1] == b"bench shell",
                   timeout=120, what="icewm to catch up with the benchmark's titles")
        time.sleep(args.settle)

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
        start_wakes = {name: voluntary_switches(p.pid) for name, p in programs.items()}
        start = time.monotonic()
        samples = max(1, round(args.seconds))
        for _ in range(samples):
            time.sleep(args.seconds / samples)
            for name, p in programs.items():
                rss[name].append(kib_field(f"/proc/{p.pid}/status", "VmRSS"))
                pss[name].append(kib_field(f"/proc/{p.pid}/smaps_rollup", "Pss"))
        elapsed = time.monotonic() - start
        per_minute = 60.0 / elapsed
        cpu_per_min = {name: (cpu_ns(p.pid) - start_cpu[name]) / 1e6 * per_minute for name, p in programs.items()}
        wakes_per_min = {name: (voluntary_switches(p.pid) - start_wakes[name]) * per_minute
                         for name, p in programs.items()}
        hwm = {name: kib_field(f"/proc/{p.pid}/status", "VmHWM") for name, p in programs.items()}
        threads = {name: kib_field(f"/proc/{p.pid}/status", "Threads") for name, p in programs.items()}
        clock_title = d.title(xterm)
        maps = {name: mapped_rss(p.pid) for name, p in programs.items()} if args.libraries else None
        profiled = profile(programs["Horlum"].pid, args.seconds, args.profile) if args.profile else None

        _, second = d.start_xterm("second shell")
        stamps, backs = focus_delays(d, client, xterm, second, args.focus_changes)

    print("== title clock (bench_title_tick --use-active, an xterm active under icewm) ==")
    print(bench_output.rstrip())
    trips = tick.get("round_trips_per_tick", float("nan"))
    focus_trips = focus.get("round_trips_per_focus_change", float("nan"))
    unit = tick.get("time_unit", "us")
    print(f"round trips per steady tick {trips:.2f} (budget {TICK_TRIPS_BUDGET:.0f}: "
          f"{verdict(trips, TICK_TRIPS_BUDGET)}), per focus change {focus_trips:.2f} (budget "
          f"{FOCUS_TRIPS_BUDGET:.0f}: {verdict(focus_trips, FOCUS_TRIPS_BUDGET)})")
    print(f"CPU time per steady tick {tick['cpu_time']:.1f} {unit}, wall time {tick['real_time']:.1f} {unit}")
    print()
    setting = ["PulseAudio null sink" if not args.no_pulse else "no sound server",
               "system bus with logind mock" if args.system_bus else "no system bus"]
    print(f"== idle, side by side ({', '.join(setting)}) ==")
    print(f"xterm title while sampling: {clock_title!r}")
    print(f"{samples} samples over {elapsed:.1f} s after {args.settle:.0f} s settling")
    print(f"{'program':<10} {'VmRSS KiB':>10} {'(min-max)':>15} {'VmHWM KiB':>10} {'Pss KiB':>9} "
          f"{'threads':>8} {'CPU ms/min':>11} {'wake-ups/min':>13}")
    for name in programs:
        print(f"{name:<10} {statistics.median(rss[name]):>10.0f} "
              f"{f'({min(rss[name])}-{max(rss[name])})':>15} {hwm[name]:>10} {statistics.median(pss[name]):>9.0f} "
              f"{threads[name]:>8} {cpu_per_min[name]:>11.1f} {wakes_per_min[name]:>13.0f}")
    cpu_ratio = cpu_per_min["Horlum"] / cpu_per_min["reference"]
    wake_ratio = wakes_per_min["Horlum"] / wakes_per_min["reference"]
    rss_ratio = statistics.median(rss["Horlum"]) / statistics.median(rss["reference"])
    pss_ratio = statistics.median(pss["Horlum"]) / statistics.median(pss["reference"])
    print(f"ratio Horlum / reference: CPU {cpu_ratio:.2f} (budget {CPU_BUDGET}: {verdict(cpu_ratio, CPU_BUDGET)}), "
          f"wake-ups {wake_ratio:.2f} (budget {WAKE_BUDGET}: {verdict(wake_ratio, WAKE_BUDGET)}), "
          f"VmRSS {rss_ratio:.2f} (budget {RSS_BUDGET}: {verdict(rss_ratio, RSS_BUDGET)}), Pss {pss_ratio:.2f}")
    print()
    print(f"== focus changes ({len(stamps)}, x11client asks icewm; X server time) ==")
    print(f"to the new stamp: {delay_text(stamps)}; to the give-back: {delay_text(backs)} "
          f"(budget {FOCUS_DELAY_BUDGET_MS} ms: "
          f"{verdict(max(stamps + backs) if min(stamps + backs) >= 0 else 1e9, FOCUS_DELAY_BUDGET_MS)})")

    if profiled:
        rows, note = profiled
        print()
        print(f"== where Horlum's processor time goes (perf, {args.seconds:.0f} s, {note}) ==")
        if rows:
            for share, name in rows[0]:
                print(f"{share:5.1f}%  {name}")
            print("within the title clock (samples with the function on the stack, share of all):")
            for share, name in rows[1]:
                print(f"{share:5.1f}%  {name}")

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
