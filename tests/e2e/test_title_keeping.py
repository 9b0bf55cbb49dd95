"""Horlum's title clock never loses or leaves a window's title, on xterm under icewm: a title the application
sets itself survives, a give-back leaves exactly the properties the application had, a closed window's id
never receives a title, a title too long for the clock is left alone (even one of 17 MiB), what a killed
run left stamped is given back at the next start (also after the application renamed the window while it
was stamped), a new active window is stamped at once, and a title a shell puts back at its prompt carries
the clock again at the next tick, also where the clock text has not changed."""

import os
import pathlib
import queue
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, LineTool, holds_for, scaled  # noqa: E402
from program_ui import CLOCK, TIME_ONLY  # noqa: E402

CLIENT = os.environ.get("HORALUME_X11CLIENT", "")
MINUTE_CLOCK = r"   \d\d:\d\d"
SETTINGS = dict(TIME_ONLY, DisabledClass_01="Quiet*")
# xterm sets both title properties when it retitles itself; with utf8Title off, WM_NAME alone.
WM_NAME_ONLY = ["-xrm", "XTerm*utf8Title: false"]
HOLD = 2.5  # seconds a title must stay as it is: more than two ticks of the clock

check = Checks()


def retitling_xterm(d, title, name, args=()):
    """An xterm whose shell retitles it (an escape sequence, as any program in it may print) with each line
    written to the returned FIFO, whatever window is in front."""
    fifo = d.tmp / f"{name}.fifo"
    os.mkfifo(fifo)
    script = f"exec 3<>{fifo}; while read -r t <&3; do printf '\\033]2;%s\\007' \"$t\"; done"
    _, window = d.start_xterm(title, args=[*args, "-e", "sh", "-c", script])
    return window, fifo


def retitle(fifo, *titles):
    """The titles one after the other, in one write: xterm takes them up as fast as the shell prints them."""
    with open(fifo, "w", encoding="utf-8") as f:
        f.write("".join(title + "\n" for title in titles))


def stamped(d, window, base, clock=CLOCK):
    return re.fullmatch(re.escape(base) + clock, d.title(window)) is not None


class TitleSpy:
    """Every value a window's WM_NAME takes, in order, as xprop -spy reports it: a title that is put back
    and stamped again within one poll is still seen."""

    def __init__(self, d, window):
        self.popen = subprocess.Popen(["xprop", "-spy", "-id", str(window), "WM_NAME"], env=d.env,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                      errors="replace")
        self.titles = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.popen.stdout:
            m = re.search(r'= "(.*)"$', line.rstrip("\n"))
            if m:
                self.titles.put(m.group(1))

    def next(self, predicate, timeout):
        """The first title from now on that the predicate accepts; None when none comes in time."""
        deadline = time.monotonic() + scaled(timeout)
        while (left := deadline - time.monotonic()) > 0:
            try:
                title = self.titles.get(timeout=left)
            except queue.Empty:
                return None
            if predicate(title):
                return title
        return None

    def close(self):
        self.popen.kill()
        self.popen.wait()


def restamped_after_reset(d, window, fifo, base, attempts=3):
    """A command sets a title of its own and the shell's prompt puts the plain title `base` back at once,
    within one tick (xterm ignores a title equal to the one it has, so the command's comes first); True
    when the stamp with the same clock text follows within a few ticks. A minute that turns meanwhile
    proves nothing (a new clock text is written anyway), so that round is tried again."""
    spy = TitleSpy(d, window)
    try:
        for _ in range(attempts):
            before = spy.next(lambda t: re.fullmatch(re.escape(base) + MINUTE_CLOCK, t), timeout=5) \
                or d.title(window)
            retitle(fifo, base + " - make", base)
            if spy.next(lambda t: t == base, timeout=10) is None:
                continue  # the plain title was overwritten before xprop read it
            after = spy.next(lambda t: t != base, timeout=6)
            if after is None:
                print(f"after the reset, {base!r} stayed without the clock (before: {before!r})")
                return False
            if after == before:
                return True
        return False
    finally:
        spy.close()


def stays(d, predicate, seconds=HOLD):
    """True when the predicate holds all the time for `seconds` (scaled)."""
    return holds_for(predicate, seconds)


def wm_name_only(d, window, title):
    """The window has WM_NAME `title` as STRING and no _NET_WM_NAME: what an xterm started with -T has."""
    return d.property(window, "WM_NAME") == ("STRING", title.encode("latin-1")) \
        and d.property(window, "_NET_WM_NAME") is None


def own_title_kept(d, window):
    return d.property(window, "_HORALUME_OWN_TITLE") is not None


def rss_peak_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def retitles_and_focus():
    with Desktop() as d:
        d.write_settings("Settings", SETTINGS)
        alpha, alpha_fifo = retitling_xterm(d, "Alpha", "alpha")
        plain, plain_fifo = retitling_xterm(d, "Plain", "plain", WM_NAME_ONLY)
        _, quiet = d.start_xterm("Quiet one", wm_class="QuietTerm")
        d.activate(alpha)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: stamped(d, alpha, "Alpha"), timeout=10, what="Alpha stamped"),
              f"the active xterm is stamped: {d.title(alpha)!r}")

        # The application retitles itself while an excluded window is in front: its title stays.
        d.activate(quiet)
        check(d.reached(lambda: d.title(alpha) == "Alpha", what="Alpha's title back"),
              f"an excluded window in front: Alpha has its title back: {d.title(alpha)!r}")
        retitle(alpha_fifo, "Alpha renamed")
        check(d.reached(lambda: d.property(alpha, "WM_NAME") == ("STRING", b"Alpha renamed"), timeout=10,
                        what="xterm to retitle itself"), "xterm retitles itself")
        check(stays(d, lambda: d.title(alpha) == "Alpha renamed"),
              f"the application's own title survives while the excluded window is in front: {d.title(alpha)!r}")
        d.activate(alpha)
        check(d.reached(lambda: stamped(d, alpha, "Alpha renamed"), what="Alpha renamed stamped"),
              f"back in front, the application's own title carries the clock: {d.title(alpha)!r}")

        # A client that sets WM_NAME alone retitles itself while stamped: after the give-back it has its
        # WM_NAME and no _NET_WM_NAME, so its next title shows.
        d.activate(plain)
        check(d.reached(lambda: stamped(d, plain, "Plain"), what="Plain stamped"), f"Plain stamped: {d.title(plain)!r}")
        retitle(plain_fifo, "Plain renamed")
        check(d.reached(lambda: stamped(d, plain, "Plain renamed"), timeout=5, what="Plain renamed stamped"),
              f"its own new title is taken up by the clock: {d.title(plain)!r}")
        d.activate(quiet)
        check(d.reached(lambda: wm_name_only(d, plain, "Plain renamed"), what="Plain's title back"),
              f"the give-back leaves WM_NAME alone, as the client had it: {d.property(plain, 'WM_NAME')} "
              f"{d.property(plain, '_NET_WM_NAME')}")
        check(not own_title_kept(d, plain), "the kept copy of the title is gone after the give-back")
        retitle(plain_fifo, "Plain final")
        check(d.reached(lambda: d.title(plain) == "Plain final", timeout=10, what="Plain final shown"),
              f"the client's next title is the one shown: {d.title(plain)!r}")

        # A new active window is stamped at once, and the old one has its title back at once.
        d.activate(plain)
        d.activate(alpha)
        client = LineTool(d, [CLIENT], "x11client")
        try:
            answer = client.ask("focus-latency", plain, alpha, 6)
        finally:
            client.close()
        m = re.fullmatch(r"stamp=([-\d,]+) back=([-\d,]+)", answer)
        check(m is not None, f"x11client measured the focus changes: {answer!r}")
        if m:
            stamps = [int(v) for v in m.group(1).split(",")]
            backs = [int(v) for v in m.group(2).split(",")]
            print(f"focus change to stamp (ms, server time): {stamps}; to give-back: {backs}")
            check(all(0 <= v <= 500 for v in stamps), f"each new active window stamped within 0.5 s: {stamps}")
            check(all(0 <= v <= 500 for v in backs), f"each old one given back within 0.5 s: {backs}")
        check(horlum.poll() is None, "Horlum still runs")
        d.stop_program(horlum)

        # A clock without seconds, and a shell that puts the plain title back at every prompt: the same
        # clock text is written again at the next tick, not only when the minute turns.
        d.write_settings("Settings", {"FormTimeAddSec": "0"})
        d.activate(alpha)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: stamped(d, alpha, "Alpha renamed", MINUTE_CLOCK), timeout=10,
                        what="Alpha stamped without seconds"), f"stamped without seconds: {d.title(alpha)!r}")
        check(restamped_after_reset(d, alpha, alpha_fifo, "Alpha renamed"),
              f"the title put back by the shell carries the clock again at the next tick: {d.title(alpha)!r}")
        d.stop_program(horlum)


def closed_and_huge_windows():
    with Desktop() as d:
        d.write_settings("Settings", SETTINGS)
        _, quiet = d.start_xterm("Quiet one", wm_class="QuietTerm")
        client = LineTool(d, [CLIENT], "x11client")
        try:
            victim = int(client.ask("create", "Victim", "Victim"))
            d.wait_for(lambda: "Normal" in d.run(["xprop", "-id", victim, "WM_STATE"], check=False).stdout,
                       timeout=10, what="icewm to manage the window")
            d.activate(victim)
            horlum = d.start_program("Horlum")
            check(d.reached(lambda: stamped(d, victim, "Victim"), timeout=10, what="Victim stamped"),
                  f"the client's window is stamped: {d.title(victim)!r}")

            # The stamped window closes with only an excluded window left; X gives its id to a new window.
            answer = client.ask("reuse", victim, "Newcomer", "Newcomer")
            check(answer == str(victim), f"a new window got the closed window's id: {answer!r}")
            check(d.reached(lambda: d.active_window() in (0, quiet), what="no eligible window in front"),
                  f"the excluded window or none is in front: {d.active_window()}")
            if answer == str(victim):
                check(stays(d, lambda: d.title(victim) == "Newcomer"),
                      f"the closed window's id receives nothing: {d.title(victim)!r}")

            # A title past the bound is not stamped; one of 17 MiB does not end the clock either.
            for name, size in (("Long", 100 * 1024), ("Huge", 17 * 1024 * 1024)):
                window = int(client.ask("create", name, name, "override"))
                check(client.ask("bigtitle", window, size) == "ok", f"{name}: a title of {size} bytes set")
                client.ask("activate-root", window)
                check(stays(d, lambda: client.ask("titlelen", window) == f"{size} -1"),
                      f"{name}: a title of {size} bytes is left alone: {client.ask('titlelen', window)}")
                check(horlum.poll() is None, f"{name}: Horlum still runs")
            peak = rss_peak_kib(horlum.pid)
            check(peak < 100 * 1024, f"Horlum's memory stayed small: peak {peak} KiB")
            _, term = d.start_xterm("After the huge title")
            d.activate(term)
            check(d.reached(lambda: stamped(d, term, "After the huge title"), timeout=5, what="the xterm stamped"),
                  f"the clock goes on after the huge title: {d.title(term)!r}")

            # The X server goes away: the program ends by itself.
            d.stop_program(d.process("Xvfb"))
            try:
                horlum.wait(timeout=scaled(10))
                check(horlum.returncode >= 0, f"Horlum ends without a crash: exit {horlum.returncode}")
            except subprocess.TimeoutExpired:
                check(False, "Horlum still runs 10 s after the X server went away")
        finally:
            client.close()


def after_a_kill():
    with Desktop() as d:
        d.write_settings("Settings", SETTINGS)
        doc, doc_fifo = retitling_xterm(d, "Doc", "doc")
        _, quiet = d.start_xterm("Quiet one", wm_class="QuietTerm")
        d.activate(doc)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: stamped(d, doc, "Doc") and own_title_kept(d, doc), timeout=10,
                        what="Doc stamped"), f"Doc stamped, its own title kept on it: {d.title(doc)!r}")
        horlum.kill()
        horlum.wait(timeout=scaled(10))
        check(stamped(d, doc, "Doc"), f"a killed Horlum leaves the stamp: {d.title(doc)!r}")

        # Next start with another window in front: the stamp left behind goes.
        d.activate(quiet)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: wm_name_only(d, doc, "Doc") and not own_title_kept(d, doc), timeout=10,
                        what="Doc's own title back"),
              f"the next start gives the title back exactly: {d.property(doc, 'WM_NAME')} "
              f"{d.property(doc, '_NET_WM_NAME')} kept: {own_title_kept(d, doc)}")

        # Killed again, and the next start has the window in front: one clock on the window's own title.
        d.activate(doc)
        check(d.reached(lambda: stamped(d, doc, "Doc"), timeout=5, what="Doc stamped again"), "Doc stamped again")
        horlum.kill()
        horlum.wait(timeout=scaled(10))
        left = d.title(doc)
        horlum = d.start_program("Horlum")
        d.wait_for(lambda: d.title(doc) != left, timeout=10, what="the new run to write")
        check(d.reached(lambda: stamped(d, doc, "Doc"), timeout=5, what="Doc stamped by the new run"),
              f"the new run stamps the window's own title, not the old stamp: {d.title(doc)!r}")
        d.stop_program(horlum)
        check(wm_name_only(d, doc, "Doc") and not own_title_kept(d, doc),
              f"and gives it back exactly: {d.property(doc, 'WM_NAME')} {d.property(doc, '_NET_WM_NAME')}")

        # The application renames the window while it is stamped, then the run is killed: the next start
        # gives back the new title, not the one the window had when it was first stamped.
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: stamped(d, doc, "Doc"), timeout=10, what="Doc stamped"), "Doc stamped once more")
        retitle(doc_fifo, "Doc renamed")
        check(d.reached(lambda: stamped(d, doc, "Doc renamed"), timeout=10, what="Doc renamed stamped"),
              f"the new title carries the clock: {d.title(doc)!r}")
        horlum.kill()
        horlum.wait(timeout=scaled(10))
        d.activate(quiet)
        horlum = d.start_program("Horlum")
        check(d.reached(lambda: d.title(doc) == "Doc renamed" and not own_title_kept(d, doc), timeout=10,
                        what="Doc renamed back"),
              f"after a kill, the title the application set last is given back: {d.title(doc)!r}")
        d.activate(doc)
        check(d.reached(lambda: stamped(d, doc, "Doc renamed"), timeout=5, what="Doc renamed stamped again"),
              f"and carries one clock in front again: {d.title(doc)!r}")
        d.stop_program(horlum)


if not CLIENT or not pathlib.Path(CLIENT).exists():
    print(f"x11client not found (HORALUME_X11CLIENT={CLIENT!r}); build the target x11client", file=sys.stderr)
    sys.exit(1)

retitles_and_focus()
closed_and_huge_windows()
after_a_kill()
check.finish()
