"""A give-back leaves the window manager showing the application's own title, on icewm: for windows whose
application set only WM_NAME (a plain client in STRING, an xterm in COMPOUND_TEXT), the last value any
window manager sees in _NET_WM_NAME before it goes is the plain title, written as UTF8_STRING and then
deleted (compositors such as wlroots ignore the deletion, and once they have seen a UTF-8 title also a
WM_NAME of another type), and WM_NAME gets its own bytes back, once more after the delete (icewm shows
nothing once _NET_WM_NAME is gone, until WM_NAME changes). Afterwards each window has exactly the
properties its application set, and icewm shows its title. The delete waits a moment for the readers of titles; an application that
sets its own _NET_WM_NAME meanwhile keeps it. The X server's RECORD extension shows every title request in
the order the server took it."""

import os
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import SYSTEM_PYTHON, Checks, Desktop, LineTool  # noqa: E402
from program_ui import CLOCK, TIME_ONLY  # noqa: E402

CLIENT = os.environ.get("HORALUME_X11CLIENT", "")
RECORDER = pathlib.Path(__file__).resolve().parent / "tools" / "title_requests.py"
SETTINGS = TIME_ONLY
# xterm keeps a title in WM_NAME alone with utf8Title off, in COMPOUND_TEXT where Latin-1 cannot hold it.
WM_NAME_ONLY = ["-xrm", "XTerm*utf8Title: false"]
PLAIN = "Plain notes"
WIDE = "Grüße – 時計 ✓"
OWN = "Own title ✓"
KEPT = "_HORALUME_OWN_TITLE"

check = Checks()


class TitleRequests:
    """The title requests the recorder has printed so far, as (kind, window, property, type, bytes)."""

    def __init__(self, d):
        self.d = d
        self.popen = d.start_command([SYSTEM_PYTHON, RECORDER], name="title-requests")
        d.wait_for(lambda: self.d.program_output(self.popen).startswith("ready") or self._dead(),
                   timeout=15, what="the request recorder to start")
        # Recording has begun once a request of our own shows up in it.
        for attempt in range(50):
            d.run(["xprop", "-root", "-f", "_HORALUME_PROBE", "8s", "-set", "_HORALUME_PROBE", str(attempt)])
            if d.reached(lambda: any(r[2] == "_HORALUME_PROBE" for r in self.requests()), timeout=0.5):
                break
        else:
            raise AssertionError("the recorder saw none of our requests")
        d.run(["xprop", "-root", "-remove", "_HORALUME_PROBE"])

    def _dead(self):
        if self.popen.poll() is not None:
            raise AssertionError(f"the recorder ended: {self.d.program_stderr(self.popen)}")
        return False

    def requests(self, window=None):
        found = []
        for line in self.d.program_output(self.popen).splitlines()[1:]:
            words = line.split(" ")
            if words[0] == "change" and len(words) == 5:
                entry = ("change", int(words[1]), words[2], words[3], bytes.fromhex(words[4]))
            elif words[0] == "delete" and len(words) == 3:
                entry = ("delete", int(words[1]), words[2], None, None)
            else:
                continue
            if window is None or entry[1] == int(window):
                found.append(entry)
        return found


def properties(d, window):
    return {name: d.property(window, name) for name in ("WM_NAME", "_NET_WM_NAME")}


def stamped(d, window, base):
    return re.fullmatch(re.escape(base) + CLOCK, d.title(window)) is not None


def given_back_as_seen(d, recorder, window, own, title, what):
    """Checks the give-back of `window` whose application had the properties `own` and shows `title`."""
    check(d.reached(lambda: properties(d, window) == own, timeout=5, what=f"{what} given back"),
          f"{what}: exactly the application's own properties are left: {properties(d, window)} (own: {own})")
    requests = recorder.requests(window)
    # What followed the last stamp on each property: the give-back.
    net = [r for r in requests if r[2] == "_NET_WM_NAME"]
    wm = [r for r in requests if r[2] == "WM_NAME"]
    last_stamp = max((i for i, r in enumerate(net) if r[0] == "change" and r[4] != title.encode()), default=-1)
    give_back = [(kind, kind_type, data) for kind, _, _, kind_type, data in net[last_stamp + 1:]]
    check(give_back == [("change", "UTF8_STRING", title.encode()), ("delete", None, None)],
          f"{what}: _NET_WM_NAME is last written with the plain title, then deleted: {give_back}")
    check(wm and wm[-1][0] == "change" and (wm[-1][3], wm[-1][4]) == own["WM_NAME"],
          f"{what}: WM_NAME gets the application's own bytes back last: {wm[-1:] if wm else None}")
    deleted_at = max((i for i, r in enumerate(requests) if r[0] == "delete" and r[2] == "_NET_WM_NAME"), default=-1)
    check(any(r[2] == "WM_NAME" for r in requests[deleted_at + 1:]),
          f"{what}: WM_NAME is written once more after the delete: {requests[deleted_at:]}")
    check(d.reached(lambda: d.visible_title(window) == title, timeout=3),
          f"{what}: icewm shows the title: {d.visible_title(window)!r}")


def only_wm_name_clients_see_their_title_again():
    with Desktop() as d:
        d.write_settings("Settings", SETTINGS)
        client = LineTool(d, [CLIENT], "x11client")
        try:
            plain = int(client.ask("create", PLAIN, "Notes"))
            d.wait_for(lambda: "Normal" in d.run(["xprop", "-id", plain, "WM_STATE"], check=False).stdout,
                       timeout=10, what="icewm to manage the client's window")
            _, wide = d.start_xterm(WIDE, args=WM_NAME_ONLY)
            own_plain = properties(d, plain)
            own_wide = properties(d, wide)
            check(own_plain == {"WM_NAME": ("STRING", PLAIN.encode("latin-1")), "_NET_WM_NAME": None},
                  f"the client sets WM_NAME alone, in STRING: {own_plain}")
            check(own_wide["_NET_WM_NAME"] is None and own_wide["WM_NAME"][0] == "COMPOUND_TEXT",
                  f"the xterm sets WM_NAME alone, in COMPOUND_TEXT: {own_wide}")
            recorder = TitleRequests(d)

            d.activate(plain)
            horlum = d.start_program("Horlum")
            check(d.reached(lambda: stamped(d, plain, PLAIN), timeout=15, what="the client stamped"),
                  f"the client's window is stamped: {d.title(plain)!r}")
            d.activate(wide)
            check(d.reached(lambda: stamped(d, wide, WIDE), timeout=5, what="the xterm stamped"),
                  f"the xterm is stamped: {d.title(wide)!r}")
            given_back_as_seen(d, recorder, plain, own_plain, PLAIN, "the STRING client")

            d.activate(plain)
            check(d.reached(lambda: stamped(d, plain, PLAIN), timeout=5, what="the client stamped again"),
                  f"the client is stamped again: {d.title(plain)!r}")
            given_back_as_seen(d, recorder, wide, own_wide, WIDE, "the COMPOUND_TEXT xterm")

            # Stopping the clock gives back too (a click on the tray icon does the same).
            d.stop_program(horlum)
            given_back_as_seen(d, recorder, plain, own_plain, PLAIN, "the STRING client at the end")
        finally:
            client.close()


def own_title_set_before_the_delete_stays():
    """The application sets _NET_WM_NAME itself while the plain title waits there for its delete: the
    delete must not take the application's title. The delete is due when our copy of the title goes."""
    with Desktop() as d:
        d.write_settings("Settings", SETTINGS)
        client = LineTool(d, [CLIENT], "x11client")
        try:
            _, other = d.start_xterm("Other")
            recorder = TitleRequests(d)
            horlum = None
            for attempt in range(3):
                name = f"{PLAIN} {attempt}"
                window = int(client.ask("create", name, "Notes"))
                d.wait_for(lambda: "Normal" in d.run(["xprop", "-id", window, "WM_STATE"], check=False).stdout,
                           timeout=10, what="icewm to manage the client's window")
                d.activate(window)
                if horlum is None:
                    horlum = d.start_program("Horlum")
                d.wait_for(lambda: stamped(d, window, name), timeout=15, what="the client stamped")
                d.activate(other)
                d.wait_for(lambda: any(r[0] == "change" and r[2] == "_NET_WM_NAME" and r[4] == name.encode()
                                       for r in recorder.requests(window)), timeout=5, what="the plain title written")
                d.run(["xprop", "-id", str(window), "-f", "_NET_WM_NAME", "8u", "-set", "_NET_WM_NAME", OWN])

                def kept_title_deleted():
                    requests = recorder.requests(window)
                    return requests if any(r[0] == "delete" and r[2] == KEPT for r in requests) else None
                after = d.wait_for(kept_title_deleted, timeout=5, what="our copy of the title deleted")
                own_at = max(i for i, r in enumerate(after) if r[2] == "_NET_WM_NAME" and r[4] == OWN.encode())
                kept_gone_at = max(i for i, r in enumerate(after) if r[0] == "delete" and r[2] == KEPT)
                if own_at > kept_gone_at:
                    print(f"attempt {attempt}: the application's title came after the delete was due; again")
                    continue
                check(d.property(window, "_NET_WM_NAME") == ("UTF8_STRING", OWN.encode()),
                      f"the application's own _NET_WM_NAME stays: {d.property(window, '_NET_WM_NAME')}")
                check(not any(r[0] == "delete" and r[2] == "_NET_WM_NAME" for r in after[own_at:]),
                      "no delete of _NET_WM_NAME follows the application's own")
                check(d.property(window, "WM_NAME") == ("STRING", name.encode("latin-1")),
                      "WM_NAME has the application's own bytes back")
                check(not any(r[2] == "WM_NAME" for r in after[own_at:]),
                      "WM_NAME is left alone once the application's own _NET_WM_NAME is there")
                break
            else:
                check(False, "the application's title never came while the delete waited (3 tries)")
        finally:
            client.close()


if not CLIENT or not pathlib.Path(CLIENT).exists():
    print(f"x11client not found (HORALUME_X11CLIENT={CLIENT!r}); build the target x11client", file=sys.stderr)
    sys.exit(1)

only_wm_name_clients_see_their_title_again()
own_title_set_before_the_delete_stays()
check.finish()
