"""Readings from /proc shared by the benchmark scripts: a process's processor time and its memory fields."""

import pathlib


def cpu_ns(pid):
    """Processor time of all the process's threads so far, in nanoseconds."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total


def kib_field(path, field):
    """The number after "field:" in a /proc file such as status or smaps_rollup (KiB there), else 0."""
    for line in pathlib.Path(path).read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1])
    return 0


def voluntary_switches(pid):
    """Voluntary context switches of all the process's threads so far: how often it went to sleep."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total
