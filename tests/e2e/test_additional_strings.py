"""Horlum's title clock with additional strings on a real desktop: a strings file in the settings folder
is read at start-up, and the stamped xterm's title shows its ten strings one per second, in order, empty
ones included, each padded to the longest string plus three characters (counted as characters, not
bytes); stopping the program gives the title back whole."""

import pathlib
import re
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402

check = Checks()

TIME_ONLY = {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1", "FormTimeAddDes": "0"}
BASE = "Strings"
# The longest is "Grüße", five characters (seven bytes): every string is padded to eight characters.
STRINGS = ["abc", "", "Grüße", "äö", "", "", "", "", "", "last"]
EXPECTED = [(" - " + s).ljust(8) for s in STRINGS]
STAMP = re.compile(re.escape(BASE) + r"   (\d\d):(\d\d):(\d\d)(.*)", re.S)


def seconds_of(match):
    return int(match.group(1)) * 3600 + int(match.group(2)) * 60 + int(match.group(3))


def full_cycle(observed):
    """True when eleven titles in a row, one second apart, show the ten strings in order and then the first
    again. A string that stands in several places (the empty ones) may be any of them."""
    for start in range(len(observed) - 10):
        first_seconds, first_text = observed[start]
        for k in (i for i, text in enumerate(EXPECTED) if text == first_text):
            if all((observed[start + j][0] - first_seconds) % 86400 == j
                   and observed[start + j][1] == EXPECTED[(k + j) % 10] for j in range(11)):
                return True
    return False


with Desktop() as d:
    d.write_settings("Settings", dict(TIME_ONLY, PersStrgLength="5"))
    strings_file = d.settings_path().parent / "_strings.txt"
    strings_file.write_bytes("".join(f" - {s}\r\n" for s in STRINGS).encode("utf-8"))
    _, term = d.start_xterm(BASE, args=["-geometry", "60x10+40+40"])
    d.activate(term)
    horlum = d.start_program("Horlum")

    # Every stamped title is the window's title, the clock and one of the padded strings; the strings
    # follow each other one per second. A busy machine may skip a sample or a tick: the watch goes on
    # until it has seen one whole cycle without a gap, or its time is up.
    observed = []
    strays = []
    deadline = time.monotonic() + 40
    while time.monotonic() < deadline and not full_cycle(observed):
        title = d.title(term)
        match = STAMP.fullmatch(title)
        if match and match.group(4) in EXPECTED:
            entry = (seconds_of(match), match.group(4))
            if not observed or observed[-1] != entry:
                observed.append(entry)
        elif title != BASE:
            strays.append(title)
        time.sleep(0.05)
    check(full_cycle(observed), f"the ten strings follow one per second, in order: {observed}")
    check(not strays, f"every stamped title ends in one padded string: {strays[:5]}")
    d.screenshot("additional-strings-title")

    d.stop_program(horlum)
    check(d.title(term) == BASE, f"the title is given back without clock or string: {d.title(term)!r}")

check.finish()
