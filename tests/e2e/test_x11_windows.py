"""The X11 window system against real windows: xterm under icewm on a private Xvfb, driven through
x11probe and checked with xprop, xdotool and icewm's own view of the title."""

import os
import pathlib
import re
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, LineTool  # noqa: E402

PROBE = os.environ.get("HORALUME_X11PROBE", "")
UNICODE_TITLE = "Grüße – 時計 ✓"
# How xterm keeps UNICODE_TITLE in WM_NAME in a UTF-8 locale: Latin-1, UTF-8 runs, and the kanji as JIS X 0208.
XTERM_CJK_COMPOUND = (b"Gr\xfc\xdfe \x1b%G\xe2\x80\x93\x1b%@ \x1b$(B;~7W\x1b(B "
                      b"\x1b%G\xe2\x9c\x93\x1b%@")

check = Checks()


def xprop_titles(d, window):
    """xprop's own rendering of both title properties, for before/after comparisons."""
    return d.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME"]).stdout


def probe_once(d, *words):
    return d.run([PROBE, *map(str, words)], check=False)


if not PROBE or not pathlib.Path(PROBE).exists():
    print(f"x11probe not found (HORALUME_X11PROBE={PROBE!r}); build the target x11probe", file=sys.stderr)
    sys.exit(1)

with Desktop(wm=True) as d:
    probe = LineTool(d, [PROBE, "-"], "x11probe")

    # --- active window and class ------------------------------------------------------------------------
    plain, a = d.start_xterm("Horalume plain")
    d.activate(a)
    check(probe.ask("active") == str(a), f"active window is the xterm {a}: {probe.ask('active')}")
    check(probe.ask("class", a) == "XTerm", f"class of xterm: {probe.ask('class', a)!r}")
    check(probe.ask("facts", a) == "XTerm\tHoralume plain\t0", f"facts of xterm: {probe.ask('facts', a)!r}")
    check(probe.ask("kind", a) == "normal", "a plain xterm may be stamped")
    # xterm keeps a Latin-1 title in WM_NAME alone
    check(d.property(a, "WM_NAME") == ("STRING", b"Horalume plain") and d.property(a, "_NET_WM_NAME") is None,
          f"xterm sets only WM_NAME: {d.property(a, 'WM_NAME')} {d.property(a, '_NET_WM_NAME')}")

    # --- a title beyond Latin-1 is written, read back and shown ------------------------------------------
    before = xprop_titles(d, a)
    check(probe.ask("settitle", a, UNICODE_TITLE) == "ok", "settitle answered")
    check(probe.ask("title", a) == UNICODE_TITLE, f"probe reads the title back: {probe.ask('title', a)!r}")
    check(d.title(a) == UNICODE_TITLE, f"xprop reads the title back: {d.title(a)!r}")
    check(d.property(a, "_NET_WM_NAME") == ("UTF8_STRING", UNICODE_TITLE.encode()), "_NET_WM_NAME is UTF-8")
    check(d.property(a, "WM_NAME") == ("UTF8_STRING", UNICODE_TITLE.encode()),
          "WM_NAME is UTF8_STRING when Latin-1 cannot hold the title")
    check(d.reached(lambda: d.visible_title(a) == UNICODE_TITLE, timeout=5),
          f"icewm shows the title (its _NET_WM_VISIBLE_NAME): {d.visible_title(a)!r}")
    d.screenshot("x11-title-unicode")

    check(probe.ask("settitle", a, "Grüße   12:00") == "ok", "second write")
    check(d.property(a, "WM_NAME") == ("STRING", "Grüße   12:00".encode("latin-1")),
          f"WM_NAME is STRING when Latin-1 holds the title: {d.property(a, 'WM_NAME')}")
    check(d.title(a) == "Grüße   12:00", f"Latin-1 title read back by xprop: {d.title(a)!r}")

    # --- the title is given back byte for byte, the absent _NET_WM_NAME deleted again ---------------------
    check(probe.ask("giveback", a) == "ok", "giveback answered")
    check(xprop_titles(d, a) == before, f"original title properties restored:\n{before}\n{xprop_titles(d, a)}")
    check(d.property(a, "_NET_WM_NAME") is None, "the _NET_WM_NAME we added is gone again")
    # icewm shows nothing once _NET_WM_NAME is deleted, until WM_NAME changes.
    check(d.reached(lambda: d.visible_title(a) == "Horalume plain", timeout=3),
          f"icewm shows the given-back title: {d.visible_title(a)!r}")
    check(probe.ask("kept") == "0", "nothing is kept after the give-back")
    check(probe.ask("giveback", a) == "ok" and xprop_titles(d, a) == before,
          "a repeated give-back leaves the original as it is")

    # --- COMPOUND_TEXT: read, and restored exactly --------------------------------------------------------
    compound, b = d.start_xterm("Harness Ünïcode ✓")
    original_b = d.property(b, "WM_NAME")
    check(original_b is not None and original_b[0] == "COMPOUND_TEXT", f"xterm's WM_NAME type: {original_b}")
    check(probe.ask("title", b) == "Harness Ünïcode ✓", f"COMPOUND_TEXT title decoded: {probe.ask('title', b)!r}")
    before_b = xprop_titles(d, b)
    probe.ask("settitle", b, "Harness Ünïcode ✓   12:00")
    check(d.title(b) == "Harness Ünïcode ✓   12:00", "stamped title over COMPOUND_TEXT")
    probe.ask("giveback", b)
    check(d.property(b, "WM_NAME") == original_b and xprop_titles(d, b) == before_b,
          f"COMPOUND_TEXT restored byte for byte: {d.property(b, 'WM_NAME')}")

    # --- COMPOUND_TEXT with kanji: xterm puts them in JIS X 0208, and every character is read --------------
    kanji, k = d.start_xterm(UNICODE_TITLE)
    original_k = d.property(k, "WM_NAME")
    check(original_k == ("COMPOUND_TEXT", XTERM_CJK_COMPOUND),
          f"xterm keeps the kanji title as JIS X 0208 in COMPOUND_TEXT: {original_k}")
    check(d.property(k, "_NET_WM_NAME") is None, "xterm sets no _NET_WM_NAME for the kanji title")
    check(probe.ask("title", k) == UNICODE_TITLE, f"kanji COMPOUND_TEXT title decoded: {probe.ask('title', k)!r}")
    check(probe.ask("facts", k) == f"XTerm\t{UNICODE_TITLE}\t0", f"facts of the kanji xterm: {probe.ask('facts', k)!r}")
    before_k = xprop_titles(d, k)
    probe.ask("settitle", k, UNICODE_TITLE + "   12:00")
    check(d.title(k) == UNICODE_TITLE + "   12:00"
          and d.property(k, "_NET_WM_NAME") == ("UTF8_STRING", (UNICODE_TITLE + "   12:00").encode()),
          f"stamped kanji title, every character kept: {d.title(k)!r}")
    check(probe.ask("title", k) == UNICODE_TITLE + "   12:00", "the stamped kanji title read back")
    probe.ask("giveback", k)
    check(d.property(k, "WM_NAME") == original_k and xprop_titles(d, k) == before_k,
          f"kanji COMPOUND_TEXT restored byte for byte: {d.property(k, 'WM_NAME')}")
    check(probe.ask("kept") == "0", "nothing is kept after the kanji title's give-back")
    d.stop_program(kanji)

    # --- a window with both properties: both restored -----------------------------------------------------
    both, c = d.start_xterm("Both plain")
    d.run(["xprop", "-id", c, "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", "Both ✓"])
    d.wait_for(lambda: d.property(c, "_NET_WM_NAME") is not None, what="_NET_WM_NAME set on the third xterm")
    check(probe.ask("title", c) == "Both ✓", "_NET_WM_NAME is read before WM_NAME")
    before_c = xprop_titles(d, c)
    probe.ask("settitle", c, "Both ✓   12:00")
    probe.ask("giveback", c)
    check(xprop_titles(d, c) == before_c, f"both properties restored:\n{before_c}\n{xprop_titles(d, c)}")

    # --- a title longer than the first read asks for is read and restored whole ----------------------------
    long_title = "Lang ✓ " + "0123456789" * 2000
    d.run(["xprop", "-id", c, "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", long_title])
    d.wait_for(lambda: len(d.property(c, "_NET_WM_NAME")[1]) == len(long_title.encode()),
               what="the long _NET_WM_NAME to be set")
    check(probe.ask("title", c) == long_title, f"a {len(long_title)}-character title is read whole")
    before_long = d.property(c, "_NET_WM_NAME")
    probe.ask("settitle", c, long_title + "   12:00")
    check(d.title(c) == long_title + "   12:00", "a long title is written whole")
    probe.ask("giveback", c)
    check(d.property(c, "_NET_WM_NAME") == before_long, "a long title is restored byte for byte")

    # --- a title the application set itself stays; only what is still ours is given back -----------------
    # xterm sets both title properties when it retitles itself, or, with utf8Title off, WM_NAME alone.
    only_wm, w = d.start_xterm("Only WM_NAME", args=["-xrm", "XTerm*utf8Title: false"])
    for window, own_net in ((a, ("UTF8_STRING", b"Changed by app")), (w, None)):
        title_before = d.title(window)
        d.activate(window)
        probe.ask("settitle", window, title_before + "   12:00")
        d.type_text(window, "printf '\\033]2;Changed by app\\007'\n")
        d.wait_for(lambda: d.property(window, "WM_NAME") == ("STRING", b"Changed by app"), timeout=10,
                   what="xterm to retitle itself")
        check(probe.ask("title", window) == "Changed by app",
              f"the application's own new title is read: {probe.ask('title', window)!r}")
        probe.ask("giveback", window)
        check(d.property(window, "WM_NAME") == ("STRING", b"Changed by app"),
              f"the application's own title stays: {d.property(window, 'WM_NAME')}")
        check(d.property(window, "_NET_WM_NAME") == own_net,
              f"_NET_WM_NAME is the application's, or gone where it set none: {d.property(window, '_NET_WM_NAME')}")
        check(d.title(window) == "Changed by app", f"the window shows the application's title: {d.title(window)!r}")
        check(probe.ask("kept") == "0", "nothing is kept after the give-back")
        d.type_text(window, f"printf '\\033]2;{title_before}\\007'\n")
        d.wait_for(lambda: d.title(window) == title_before, timeout=10, what="xterm to take its first title again")

    # As the title clock works (changes followed, asked for at the start of each tick): a title the
    # application sets after the tick asked and before it writes stands, and is reported.
    clock = LineTool(d, [PROBE, "-"], "x11probe following changes")
    check(clock.ask("follow-changes") == "ok", "follow-changes answered")
    d.activate(w)
    clock.ask("facts", w)
    clock.ask("settitle", w, "Only WM_NAME   12:00")
    reported = clock.ask("changes")
    check(reported == "", f"our own write is no change: {reported!r}")
    d.run(["xprop", "-id", str(w), "-f", "WM_NAME", "8s", "-set", "WM_NAME", "Set between ticks"])
    # The news of the change has reached the probe's connection (its write reads the socket, no round trip).
    d.wait_for(lambda: d.unread_socket_bytes(clock.popen.pid) > 0, timeout=5, what="the property event at the probe")
    clock.ask("settitle", w, "Only WM_NAME   12:01")
    check(d.property(w, "WM_NAME") == ("STRING", b"Set between ticks"),
          f"the write after it leaves the application's title: {d.property(w, 'WM_NAME')}")
    reported = clock.ask("changes")
    check(reported == f"{w}=Set between ticks", f"the application's title is reported: {reported!r}")
    clock.ask("giveback", w)
    check(d.title(w) == "Set between ticks", f"the application's title stays after the give-back: {d.title(w)!r}")
    check(clock.stderr() == "", f"x11probe following changes printed nothing on stderr: {clock.stderr()!r}")
    check(clock.close() == 0, "x11probe following changes ends normally")
    d.stop_program(only_wm)

    # --- panels, desktops and dialogs are never stamped ---------------------------------------------------
    dialog, e = d.start_xterm("Pretend dialog")
    d.run(["xprop", "-id", e, "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set", "_NET_WM_WINDOW_TYPE",
           "_NET_WM_WINDOW_TYPE_DIALOG"])
    d.wait_for(lambda: probe.ask("kind", e) == "never", what="the dialog type to be seen")
    check(probe.ask("facts", e).endswith("\t1"), "facts report the dialog as never stamped")
    d.set_atom_property(e, "_NET_WM_WINDOW_TYPE", ["_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DOCK"])
    check(probe.ask("kind", e) == "never", "a dock type among several is found")
    d.set_atom_property(e, "_NET_WM_WINDOW_TYPE", ["_NET_WM_WINDOW_TYPE_DESKTOP"])
    check(probe.ask("kind", e) == "never", "a desktop is never stamped")
    d.run(["xprop", "-id", e, "-f", "_NET_WM_WINDOW_TYPE", "32a", "-set", "_NET_WM_WINDOW_TYPE",
           "_NET_WM_WINDOW_TYPE_UTILITY"])
    check(probe.ask("kind", e) == "normal", "a utility window may be stamped")

    # --- the window under the pointer is the client, not icewm's frame -----------------------------------
    d.activate(a)
    x, y, w, h = d.window_geometry(a)
    d.move_pointer(x + w // 2, y + h // 2)
    check(probe.ask("under-pointer") == str(a), f"client area gives the client: {probe.ask('under-pointer')}")
    d.move_pointer(x + w // 2, y - 8)  # icewm's title bar, drawn in its frame
    frame_child = d.run(["xdotool", "getmouselocation", "--shell"]).stdout
    check(probe.ask("under-pointer") == str(a),
          f"the title bar gives the client: {probe.ask('under-pointer')} ({frame_child.split()})")
    d.move_pointer(1270, 700)
    check(probe.ask("under-pointer") == "0", f"the bare desktop gives 0: {probe.ask('under-pointer')}")
    check(probe.ask("warp", 321, 234) == "ok", "warp answered")
    check(d.pointer() == (321, 234), f"the pointer moved: {d.pointer()}")
    check(probe.ask("cursor") == "321 234", f"cursor position read: {probe.ask('cursor')}")

    # --- raising a window through the window manager ------------------------------------------------------
    d.activate(b)
    probe.ask("activate", a)
    d.wait_for(lambda: d.active_window() == a, what="icewm to activate the xterm on request")
    check(probe.ask("active") == str(a), "the activated xterm is active")

    # --- a closed window: empty answers, nothing printed, nothing kept -------------------------------------
    gone, g = d.start_xterm("Soon gone")
    probe.ask("settitle", g, "Soon gone   12:00")
    check(probe.ask("kept") != "0", "the window's original is kept while stamped")
    d.stop_program(gone)
    d.wait_for(lambda: g not in d.find_windows(), what="the xterm to close")
    check(probe.ask("gone-test", g) == "gone ok", f"every call on the closed window: {probe.ask('gone-test', g)}")
    for words in (("gone-test", g), ("title", g), ("class", g), ("facts", g), ("kind", g)):
        r = probe_once(d, *words)
        check(r.returncode == 0 and r.stderr == "", f"x11probe {words}: exit {r.returncode}, stderr {r.stderr!r}")
    r = probe_once(d, "facts", g)
    check(r.stdout == "\t\t0\n", f"facts of a closed window are empty: {r.stdout!r}")
    r = probe_once(d, "gone-test", g)
    check(r.stdout.strip() == "gone ok", f"one-shot gone-test: {r.stdout!r}")

    # --- the title clock's tick: two round trips --------------------------------------------------------
    bench = probe.ask("tick-bench", a, 300)
    m = re.match(r"roundtrips_per_tick=([\d.]+) us_per_tick=([\d.]+)", bench)
    check(m is not None, f"tick-bench answered: {bench!r}")
    if m:
        check(float(m.group(1)) <= 2.0, f"at most two round trips per tick: {bench}")
        print(f"tick (activeWindow + facts + setTitle) on Xvfb: {bench}")
    check(d.title(a) == "Horalume plain", f"the bench gave the title back: {d.title(a)!r}")
    # The clock's other ticks: the stamped window changes (b's COMPOUND_TEXT title is given back each
    # second tick), and nothing may be stamped while the last stamped window gets its title back.
    before_b = xprop_titles(d, b)
    for name, words in (("switching", ("switch-bench", a, b, 200)), ("giving back", ("giveback-bench", b, 200))):
        bench = probe.ask(*words)
        m = re.match(r"roundtrips_per_tick=([\d.]+) ", bench)
        check(m is not None and float(m.group(1)) <= 2.0, f"at most two round trips per tick, {name}: {bench}")
        print(f"tick {name}: {bench}")
    check(d.title(a) == "Horalume plain" and xprop_titles(d, b) == before_b,
          f"titles given back exactly after the benches: {d.title(a)!r}\n{before_b}\n{xprop_titles(d, b)}")
    check(probe.stderr() == "", f"x11probe printed nothing on stderr: {probe.stderr()!r}")

    # --- a broken connection is opened again, and the kept title is still given back exactly -------------
    before_a = xprop_titles(d, a)
    probe.ask("settitle", a, "Horalume plain   12:34")
    # Read back first: a server drops what it has not read yet from a connection that hangs up.
    check(probe.ask("title", a) == "Horalume plain   12:34", "stamped before the connection breaks")
    check(probe.ask("kept") == "1", "the title is kept before the connection breaks")
    check(int(probe.ask("break-connection")) >= 1, "x11probe's connection was broken")
    check(probe.ask("title", a) == "Horalume plain   12:34",
          f"the first call after the break reads on a new connection: {probe.ask('title', a)!r}")
    check(probe.ask("connected") == "1", "connected again")
    check(probe.ask("kept") == "1", "what was kept survives the new connection")
    probe.ask("giveback", a)
    check(xprop_titles(d, a) == before_a, f"given back exactly after the break:\n{before_a}\n{xprop_titles(d, a)}")
    check(probe.stderr() == "", f"x11probe printed nothing on stderr: {probe.stderr()!r}")

    # --- the X server goes away: every call returns at once -------------------------------------------------
    check(probe.ask("connected") == "1", "connected while the server runs")
    d.stop_program(d.process("Xvfb"))
    started = time.monotonic()
    answers = [probe.ask("active"), probe.ask("facts", a), probe.ask("settitle", a, "x"),
               probe.ask("giveback", a), probe.ask("under-pointer"), probe.ask("connected")]
    elapsed = time.monotonic() - started
    check(answers == ["0", "\t\t0", "ok", "ok", "0", "0"], f"answers without a server: {answers}")
    check(elapsed < 1.0, f"answers without a server come at once ({elapsed:.3f} s)")
    check(probe.close() == 0, "x11probe ends normally")

# Without a window manager: the input focus names the active window, and activating gives the focus.
with Desktop(wm=False) as d:
    probe = LineTool(d, [PROBE, "-"], "x11probe")
    first, f = d.start_xterm("First without wm")
    second, s = d.start_xterm("Second without wm")
    check(d.property(f, "WM_STATE") is None, "no window manager sets WM_STATE")
    check(probe.ask("active") == "0", f"the server's initial focus (PointerRoot) gives 0: {probe.ask('active')}")
    d.run(["xdotool", "windowfocus", "--sync", f])
    check(probe.ask("active") == str(f), f"the focused xterm is active: {probe.ask('active')} (want {f})")
    check(probe.ask("facts", f) == "XTerm\tFirst without wm\t0", f"facts without wm: {probe.ask('facts', f)!r}")
    probe.ask("activate", s)
    check(d.reached(lambda: probe.ask("active") == str(s), what="the focus to move to the second xterm"),
          "activate without a window manager gives the focus")
    x, y, w, h = d.window_geometry(s)
    d.move_pointer(x + w // 2, y + h // 2)
    check(probe.ask("under-pointer") == str(s), f"the top-level under the pointer: {probe.ask('under-pointer')}")
    check(probe.stderr() == "", f"x11probe printed nothing on stderr: {probe.stderr()!r}")
    check(probe.close() == 0, "x11probe ends normally")

# Without any display at all the factory gives nothing, and the probe says so.
r = subprocess.run([PROBE, "active"], env={"PATH": os.environ.get("PATH", ""), "DISPLAY": ""},
                   capture_output=True, text=True, timeout=20)
check(r.returncode == 3 and "cannot open" in r.stderr, f"no display: exit {r.returncode} {r.stderr!r}")

check.finish()
