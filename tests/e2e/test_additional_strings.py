"""Horlum's title clock with additional strings on a real desktop: a strings file in the settings folder
is read at start-up, and the stamped xterm's title shows its ten strings one per second, in order, empty
ones included, each padded to the longest string plus three characters (counted as characters, not
bytes); stopping the program gives the title back whole. Then as a user edits them: the strings dialog,
opened from the preferences, saves what was typed and the clock shows it; Clear All and OK delete the file
and the title goes back to the clock alone. Control characters in the file never reach a title."""

import pathlib
import re
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, scaled  # noqa: E402
from preferences_ui import click_control, close_preferences, open_preferences  # noqa: E402
from program_ui import TIME_ONLY  # noqa: E402

check = Checks()

BASE = "Strings"
# The longest is "Grüße", five characters (seven bytes): every string is padded to eight characters.
STRINGS = ["abc", "", "Grüße", "äö", "", "", "", "", "", "last"]
EXPECTED = [(" - " + s).ljust(8) for s in STRINGS]
STRINGS_DIALOG = "^Horalume - Additional Strings$"
STAMP = re.compile(re.escape(BASE) + r"   (\d\d):(\d\d):(\d\d)(.*)", re.S)


def seconds_of(match):
    return int(match.group(1)) * 3600 + int(match.group(2)) * 60 + int(match.group(3))


def full_cycle(observed, expected):
    """True when eleven titles in a row, one second apart, show the ten strings in order and then the first
    again. A string that stands in several places (the empty ones) may be any of them."""
    for start in range(len(observed) - 10):
        first_seconds, first_text = observed[start]
        for k in (i for i, text in enumerate(expected) if text == first_text):
            if all((observed[start + j][0] - first_seconds) % 86400 == j
                   and observed[start + j][1] == expected[(k + j) % 10] for j in range(11)):
                return True
    return False


def watch_cycle(d, term, expected, seconds=40):
    """Samples the title until one whole cycle of the strings was seen without a gap, or time is up. A busy
    machine may skip a sample or a tick: the watch goes on. Returns the cycle seen and any title that was
    neither the plain title nor a stamp ending in one of the expected strings."""
    observed = []
    strays = []
    deadline = time.monotonic() + scaled(seconds)
    while time.monotonic() < deadline and not full_cycle(observed, expected):
        title = d.title(term)
        match = STAMP.fullmatch(title)
        if match and match.group(4) in expected:
            entry = (seconds_of(match), match.group(4))
            if not observed or observed[-1] != entry:
                observed.append(entry)
        elif title != BASE:
            strays.append(title)
        time.sleep(0.05)
    return observed, strays


def open_strings_dialog(d, horlum, icon):
    prefs = open_preferences(d, horlum, icon)
    click_control(d, prefs, "PersStringsButton")
    dialog = d.wait_for(lambda: d.find_windows(name=STRINGS_DIALOG), timeout=5, what="the strings dialog")[0]
    d.wait_for(lambda: d.active_window() == dialog, timeout=5, what="the strings dialog in front")
    return prefs, dialog


def fill_strings(d, texts):
    """Types into the focused first box: focus selects a box's text, so typing replaces it and Delete
    clears it; Enter moves on, after the tenth box to OK, where Enter presses it."""
    texts = list(texts) + [""] * (10 - len(texts))
    for text in texts:
        if text:
            d.run(["xdotool", "type", "--delay", "20", "--", text])
        else:
            d.key(0, "Delete")
        d.key(0, "Return")
    d.key(0, "Return")


with Desktop() as d:
    d.write_settings("Settings", dict(TIME_ONLY, PersStrgLength="5"))
    strings_file = d.settings_path().parent / "_strings.txt"
    strings_file.write_bytes("".join(f" - {s}\r\n" for s in STRINGS).encode("utf-8"))
    _, term = d.start_xterm(BASE, args=["-geometry", "60x10+40+40"])
    d.activate(term)
    horlum = d.start_program("Horlum")

    # Every stamped title is the window's title, the clock and one of the padded strings; the strings
    # follow each other one per second.
    observed, strays = watch_cycle(d, term, EXPECTED)
    check(full_cycle(observed, EXPECTED), f"the ten strings follow one per second, in order: {observed}")
    check(not strays, f"every stamped title ends in one padded string: {strays[:5]}")
    d.screenshot("additional-strings-title")

    d.stop_program(horlum)
    check(d.title(term) == BASE, f"the title is given back without clock or string: {d.title(term)!r}")

# The same as a user edits the strings: preferences, "&Add/Edit additional strings", three strings typed,
# OK. The longest typed string has five characters, so each is padded to eight. Typed text stays ASCII:
# xdotool's typing of other characters through remapped key codes sometimes loses them under Xvfb (the
# prepared file above and the unit tests cover UTF-8).
TYPED = ["one", "seven", "three"]
TYPED_EXPECTED = [(" - " + s).ljust(8) for s in TYPED + [""] * 7]
with Desktop() as d:
    d.write_settings("Settings", dict(TIME_ONLY, Status="enabled"))
    strings_file = d.settings_path().parent / "_strings.txt"
    _, term = d.start_xterm(BASE, args=["-geometry", "60x10+40+40"])
    d.activate(term)
    horlum = d.start_program("Horlum")
    icon = d.wait_for(lambda: d.tray_icons(), timeout=10, what="Horlum's tray icon")[0]
    d.wait_for(lambda: STAMP.fullmatch(d.title(term)), timeout=5, what="the xterm stamped")
    check(STAMP.fullmatch(d.title(term)).group(4) == "", "without a strings file the clock shows no string")

    prefs, dialog = open_strings_dialog(d, horlum, icon)
    fill_strings(d, TYPED)
    d.wait_for(lambda: not d.find_windows(name=STRINGS_DIALOG), timeout=5, what="OK to close the strings dialog")
    written = strings_file.read_bytes() if strings_file.exists() else b""
    check(written == "".join(f" - {s}\r\n" for s in TYPED + [""] * 7).encode("utf-8"),
          f"OK wrote ten CR LF lines in UTF-8: {written!r}")
    check(d.read_setting("Settings", "PersStrgLength") == "5", "the longest string's length is stored")
    close_preferences(d, prefs, "OKButton")
    d.activate(term)
    observed, strays = watch_cycle(d, term, TYPED_EXPECTED)
    check(full_cycle(observed, TYPED_EXPECTED), f"the typed strings follow one per second, in order: {observed}")
    check(not strays, f"every stamped title ends in one of the typed strings: {strays[:5]}")

    # Clear All and OK: the file goes, and the title is the clock text alone again.
    prefs, dialog = open_strings_dialog(d, horlum, icon)
    d.key(0, "alt+a")
    d.key(0, "alt+o")
    d.wait_for(lambda: not d.find_windows(name=STRINGS_DIALOG), timeout=5, what="OK to close the strings dialog")
    check(not strings_file.exists(), "Clear All and OK delete the strings file")
    check(d.read_setting("Settings", "PersStrgLength") == "0", "the stored length is 0 again")
    close_preferences(d, prefs, "OKButton")
    d.activate(term)
    # Three ticks of the clock (three stamped seconds), where a string would have shown at each.
    seen = set()
    seconds = set()
    end = time.monotonic() + scaled(10)
    while time.monotonic() < end and len(seconds) < 3:
        match = STAMP.fullmatch(d.title(term))
        if match:
            seen.add(match.group(4))
            seconds.add(seconds_of(match))
        time.sleep(0.05)
    check(len(seconds) >= 3, f"the clock ticks on after Clear All ({sorted(seconds)})")
    check(seen == {""}, f"the title is the clock text alone: {seen}")
    d.stop_program(horlum)

# Control characters in a hand-edited file (a NUL, an escape sequence) never reach the title: a NUL would
# split the title property in two. They are dropped when the file is read; a tab stays.
with Desktop() as d:
    d.write_settings("Settings", dict(TIME_ONLY, PersStrgLength="5"))
    strings_file = d.settings_path().parent / "_strings.txt"
    strings_file.write_bytes(b" - a\0b\x1b[1mc\r\n" + b" - \r\n" * 9)
    _, term = d.start_xterm(BASE, args=["-geometry", "60x10+40+40"])
    d.activate(term)
    horlum = d.start_program("Horlum")
    wanted = " - ab[1mc"
    titles = []

    def shows_cleaned():
        title = d.title(term)
        titles.append(title)
        return title.endswith(wanted)
    check(d.reached(shows_cleaned, timeout=20, what="the cleaned string in the title"),
          f"the string shows without its control characters: {titles[-3:]!r}")
    check(not any(ord(c) < 0x20 for t in titles for c in t),
          f"no title holds a control character: {[t for t in titles if any(ord(c) < 0x20 for c in t)][:3]!r}")
    d.stop_program(horlum)

check.finish()
