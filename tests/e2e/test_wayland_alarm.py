"""An alarm in a Wayland session: sway on its headless backend with XWayland, Horlum run as an unprivileged
user with its clock set by libfaketime just before the alarm's moment, python3-dbusmock's notification daemon
and a StatusNotifierItem host on its session bus. The popup shows in the compositor's view as an XWayland
window of Horlum's with the popup's caption, and the notification comes with the alarm's text, urgency
critical (a byte), the actions OK and Snooze. The daemon's ActionInvoked "snooze" (from the name that
answered Notify) snoozes the alarm: the snooze is stored, the popup closes in the compositor's view and the
notification is taken away."""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import FAKETIME_LIB, POPUP_TITLE, STAMP_TEXT, alarm_keys, fresh_settings, start_watched  # noqa: E402
from harness import Checks  # noqa: E402
from tray_host import StatusNotifierHost  # noqa: E402
from wayland_desktop import WaylandDesktop  # noqa: E402

check = Checks()

TEXT = "Wake up <now> & stretch"
# The popup's caption, stamped by the title clock while the popup is the active window.
POPUP_CAPTION = re.compile(re.escape(POPUP_TITLE) + f"({STAMP_TEXT})?$")


def popup_views(d, horlum):
    """The compositor's views of Horlum's alarm popups."""
    return [v for v in d.views() if v.get("pid") == horlum.pid and POPUP_CAPTION.match(v.get("name") or "")]


def snooze_from_the_notification(d):
    _, address = d.start_session_bus()
    d.start_notification_mock(address)
    host = StatusNotifierHost(d, address=address)
    _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
    # The Wayland notice of the first start is a window of its own; it is tested elsewhere.
    fresh_settings(d, {"_WaylandNoticeShown": "1"}, alarm_keys(1, "07", "30", TEXT))
    horlum, w = start_watched(d, term, "07:30:00", env=host.env)
    host.wait_for_item()

    views = d.wait_for(lambda: popup_views(d, horlum), timeout=30, what="the alarm's popup in the compositor's view")
    check(len(views) == 1, f"one popup in the compositor's view ({[v.get('name') for v in views]})")
    view = views[0]
    check(view.get("shell") == "xwayland" and view.get("window"),
          f"the popup is an XWayland window ({view.get('shell')}, window {view.get('window')})")
    rect = view.get("rect") or {}
    width, height = (int(v) for v in d.screen.split("x")[:2])
    check(view.get("visible") and rect.get("width", 0) > 0 and rect.get("height", 0) > 0
          and 0 <= rect.get("x", -1) and rect["x"] + rect["width"] <= width
          and 0 <= rect.get("y", -1) and rect["y"] + rect["height"] <= height,
          f"the compositor shows the popup, whole, on the output ({view.get('visible')}, {rect})")
    popup = view["window"]
    check(popup in w.sample()[2], "XWayland shows the same window as an alarm popup")

    calls = d.wait_for(lambda: d.notification_calls(address, "Notify"), timeout=15, what="the Notify call")
    check(len(calls) == 1, f"one notification for the popup ({len(calls)})")
    app, replaces, icon, summary, body, actions, hints, expires = calls[0]
    check((app, summary) == ("Horalume", POPUP_TITLE), f"the notification is Horalume's alarm ({app!r}, {summary!r})")
    # The template reads markup in the body: the text goes in escaped, to show as typed.
    check(body == "Wake up &lt;now&gt; &amp; stretch", f"the notification carries the alarm's text ({body!r})")
    check(actions == ["ok", "OK", "snooze", "Snooze"], f"the notification offers OK and Snooze ({actions})")
    urgencies = d.notification_urgencies(address)
    check(urgencies == [["Byte", 2]], f"the notification is critical, the urgency a byte ({urgencies})")
    check(expires == 0, f"the notification stays until answered ({expires})")
    check(not d.notification_calls(address, "CloseNotification"), "the notification stays while the popup is open")

    # The daemon says Snooze was chosen in the bubble (the notification's id is 1: the template counts from 1).
    d.notification_signal(address, "ActionInvoked", 1, "snooze")
    stored = d.wait_for(lambda: d.read_setting("Alarms", "Snooze1"), timeout=15, what="Snooze1 to be stored")
    check(" 07:35:" in stored, f"the notification's Snooze keeps the alarm for five minutes later ({stored!r})")
    check(d.reached(lambda: d.view_of_window(popup) is None and not popup_views(d, horlum), 15,
                    what="the popup gone from the compositor's view"),
          f"the popup closes in the compositor's view ({[v.get('name') for v in popup_views(d, horlum)]})")
    closed = d.wait_for(lambda: d.notification_calls(address, "CloseNotification"), timeout=15,
                        what="CloseNotification")
    check(closed == [[1]], f"the notification is taken away, once ({closed})")
    check(d.read_setting("Alarms", "Alarm1On") == "True", "the snoozed alarm stays on")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with WaylandDesktop() as d:
        check.scenario(d, snooze_from_the_notification)


main()
check.finish()
