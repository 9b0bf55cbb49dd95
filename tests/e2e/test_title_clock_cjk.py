"""Horlum's title clock on an xterm whose title holds kanji: xterm keeps such a title in COMPOUND_TEXT with
the kanji in JIS X 0208, and the stamped title still carries every character; the window gets its own
properties back byte for byte when the clock ends."""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402
from program_ui import CLOCK, TIME_ONLY  # noqa: E402

TITLE = "Grüße – 時計 ✓"
XTERM_COMPOUND = b"Gr\xfc\xdfe \x1b%G\xe2\x80\x93\x1b%@ \x1b$(B;~7W\x1b(B \x1b%G\xe2\x9c\x93\x1b%@"

check = Checks()


def stamped_title(d, window):
    """The window's _NET_WM_NAME when it is TITLE followed by the clock, else None."""
    value = d.property(window, "_NET_WM_NAME")
    if value is None or value[0] != "UTF8_STRING":
        return None
    text = value[1].decode("utf-8", errors="replace")
    return text if re.fullmatch(re.escape(TITLE) + CLOCK, text) else None


with Desktop() as d:
    d.write_settings("Settings", TIME_ONLY)
    term, window = d.start_xterm(TITLE, args=["-geometry", "60x10+40+40"])
    original = d.property(window, "WM_NAME")
    check(original == ("COMPOUND_TEXT", XTERM_COMPOUND),
          f"xterm keeps the title as COMPOUND_TEXT with JIS X 0208: {original}")
    d.activate(window)

    horlum = d.start_program("Horlum")
    check(d.reached(lambda: stamped_title(d, window), timeout=5, what="the kanji title stamped"),
          f"the kanji title is stamped: _NET_WM_NAME is {d.property(window, '_NET_WM_NAME')}")
    title = stamped_title(d, window)
    wm_name = d.property(window, "WM_NAME")
    check(wm_name is not None and wm_name[0] == "UTF8_STRING"
          and re.fullmatch(re.escape(TITLE) + CLOCK, wm_name[1].decode("utf-8", errors="replace")),
          f"WM_NAME carries the same stamped title as UTF-8: {wm_name}")
    # A few ticks later the title is still the window's own title plus one clock, not a growing one.
    check(d.reached(lambda: stamped_title(d, window) not in (None, title), timeout=3, what="the next second's stamp"),
          f"still one clock after ticks: {d.title(window)!r}")
    d.screenshot("title-clock-kanji")

    d.stop_program(horlum)
    check(d.property(window, "WM_NAME") == original, f"WM_NAME restored byte for byte: {d.property(window, 'WM_NAME')}")
    check(d.property(window, "_NET_WM_NAME") is None, "the _NET_WM_NAME the clock added is gone again")

check.finish()
