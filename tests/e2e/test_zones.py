"""Clocks that follow a time zone by name, on a real desktop with the program's clock set by libfaketime in a
Berlin session (TZ=Europe/Berlin), across the night New York moves to daylight saving time while Berlin does
not: the title clock's second clock shows New York's time with its abbreviation, and a desktop clock shows
New York's time with the user's short name, read as a screen reader reads it.

What New York's time is at each second is asked of Python's zoneinfo, which reads the system's zone database
by its own code; no offset is written down here."""

import datetime
import pathlib
import re
import sys
from zoneinfo import ZoneInfo

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from accessibility import Accessibility  # noqa: E402
from alarm_rig import FAKETIME_LIB  # noqa: E402
from harness import Checks, Desktop  # noqa: E402
from program_ui import TIME_ONLY  # noqa: E402

check = Checks()

SESSION = "Europe/Berlin"
FOLLOWED = "America/New_York"
# 01:59:52 in New York on 14 March 2027, eight seconds before its clocks go on to 03:00; Berlin keeps its
# winter time for two more weeks.
START = datetime.datetime(2027, 3, 14, 6, 59, 52, tzinfo=datetime.timezone.utc)
TITLE_STAMP = re.compile(r"   (\d\d):(\d\d):(\d\d) - \[(\d\d:\d\d:\d\d) ([^\]]+)\]$")


def clock_env():
    local = START.astimezone(ZoneInfo(SESSION))
    return {"LD_PRELOAD": str(FAKETIME_LIB), "FAKETIME": "@" + local.strftime("%Y-%m-%d %H:%M:%S"), "TZ": SESSION}


def followed_at(local_hhmmss):
    """New York's "HH:MM:SS ABBR" at the second the session's clock shows on START's local date."""
    local = datetime.datetime.combine(START.astimezone(ZoneInfo(SESSION)).date(),
                                      datetime.time.fromisoformat(local_hhmmss), tzinfo=ZoneInfo(SESSION))
    there = local.astimezone(ZoneInfo(FOLLOWED))
    return there.strftime("%H:%M:%S"), there.strftime("%Z")


def title_clock_across_the_change(d):
    d.write_settings("Settings", dict(TIME_ONLY, AddSecClock="1", SecClockDiff_="+", SecClockDiffH="06",
                                      SecClockDiffM="00", SecClockZone=FOLLOWED, SecClockZoneLabel="1"))
    _, term = d.start_xterm("Watch", args=["-geometry", "70x10+40+40"])
    d.activate(term)
    horlum = d.start_program("Horlum", env=clock_env())
    seen = {}

    def past_the_change():
        m = TITLE_STAMP.search(d.title(term))
        if m:
            seen[":".join(m.group(1, 2, 3))] = (m.group(4), m.group(5))
        # 08:00 in Berlin is 03:00 in New York: a second past it the change is behind.
        return horlum.poll() is not None or any(local >= "08:00:01" for local in seen)

    d.wait_for(past_the_change, timeout=40, what="the title clock past New York's change")
    check(horlum.poll() is None, f"Horlum keeps running ({d.program_output(horlum)!r})")
    wrong = {local: shown for local, shown in seen.items() if shown != followed_at(local)}
    check(not wrong, f"every stamp shows New York's time and abbreviation: {wrong} of {seen}")
    abbreviations = {shown[1] for shown in seen.values()}
    check(len(abbreviations) == 2, f"the stamps cross New York's change ({sorted(seen.items())})")
    d.screenshot("zones-title-clock")
    d.stop_program(horlum)


def desktop_clock_across_the_change(d):
    d.write_settings("Settings", TIME_ONLY)
    d.write_settings("AddOns", {"HF_Zone": FOLLOWED, "HF_ZoneText": "NYC"})
    with Accessibility(d) as a11y:
        horaface = d.start_program("HorlumHF", env=dict(clock_env(), **a11y.env))
        shown = re.compile(r"^(\d\d:\d\d:\d\d) NYC$")
        seen = {}

        def past_the_change():
            for name in a11y.texts("HorlumHF"):
                m = shown.match(name)
                if m:
                    seen[m.group(1)] = True
            return horaface.poll() is not None or any("03:00:02" <= t < "12:00:00" for t in seen)

        d.wait_for(past_the_change, timeout=40, what="the desktop clock past New York's change")
        check(horaface.poll() is None, f"Horaface keeps running ({d.program_output(horaface)!r})")
        # Which New York seconds the clock can show from START on: those of the zone database.
        possible = set()
        for second in range(0, 60):
            there = (START + datetime.timedelta(seconds=second)).astimezone(ZoneInfo(FOLLOWED))
            possible.add(there.strftime("%H:%M:%S"))
        stray = sorted(set(seen) - possible)
        check(not stray, f"the clock shows only New York's seconds: {stray} of {sorted(seen)}")
        check(any(t.startswith("01:59") for t in seen) and any(t.startswith("03:00") for t in seen),
              f"the desktop clock shows 01:59 and then 03:00 ({sorted(seen)})")
        d.screenshot("zones-desktop-clock")
        d.stop_program(horaface)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    for zone in (SESSION, FOLLOWED):
        if not pathlib.Path("/usr/share/zoneinfo", zone).exists():
            raise SystemExit(f"FAIL: the time zone {zone} is missing (Debian package tzdata)")
    with Desktop() as d:
        check.scenario(d, title_clock_across_the_change)
        check.scenario(d, desktop_clock_across_the_change)


main()
check.finish()
