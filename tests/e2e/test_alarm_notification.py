"""Alarm notifications on the real Horlum under icewm, with python3-dbusmock's notification daemon on a
private session bus: four alarms go off at 07:30 (on a libfaketime clock), each with its popup and a
Notify call (its text, urgency critical as a byte, the actions "ok" and "snooze" with the popup's
captions, no expiry). The daemon's ActionInvoked "snooze" snoozes the first alarm (its popup closes and
the snooze is stored), "ok" closes the second popup and leaves the alarm on, and the third popup, closed by
the user, takes its notification away (CloseNotification). An ActionInvoked sent by another program on the
bus is not obeyed, nor one for a notification the daemon has closed. Without a notification service the
popup shows all the same, with no error."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import FAKETIME_LIB, POPUP_TITLE, alarm_keys, fresh_settings, start_watched  # noqa: E402
from harness import Checks, Desktop  # noqa: E402

check = Checks()

TEXTS = {1: "Snooze me <soon> & again", 2: "Confirm me", 3: "Close me", 4: "Dismissed in the bubble"}


def popups(d):
    return d.find_windows(name="^" + POPUP_TITLE)


def notify_calls(d, address):
    return d.notification_calls(address, "Notify")


def close_calls(d, address):
    return [args[0] for args in d.notification_calls(address, "CloseNotification")]


def invoke(d, address, nid, action, sender="mock"):
    d.notification_signal(address, "ActionInvoked", nid, action, sender=sender)


def dismiss(d, address, nid):
    """The daemon says the notification was closed (reason 2: dismissed by the user)."""
    d.notification_signal(address, "NotificationClosed", nid, 2)


def actions_do_what_the_buttons_do(d, term, address):
    fresh_settings(d, {}, dict(**alarm_keys(1, "07", "30", TEXTS[1]), **alarm_keys(2, "07", "30", TEXTS[2]),
                               **alarm_keys(3, "07", "30", TEXTS[3]), **alarm_keys(4, "07", "30", TEXTS[4])))
    horlum, w = start_watched(d, term, "07:30:00", env={"DBUS_SESSION_BUS_ADDRESS": address})
    w.until(lambda t, title, p: len(p) >= 4, timeout=30, what="the four alarms' popups")
    first, second, third, fourth = w.popup_order[:4]
    calls = d.wait_for(lambda: (lambda c: len(c) >= 4 and c)(notify_calls(d, address)), timeout=10,
                       what="four Notify calls")
    check(len(calls) == 4, f"one notification per popup ({len(calls)})")
    # Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout); the template
    # hands out ids 1, 2, 3, 4 in the order of the calls, which is the alarms' order.
    for n, args in enumerate(calls, start=1):
        app, replaces, icon, summary, body, actions, hints, expires = args
        check((app, replaces, icon, summary) == ("Horalume", 0, "horlum", POPUP_TITLE),
              f"notification {n} comes from Horalume with its icon and the popup's caption ({args[:4]})")
        # The template reads markup in the body: the alarm's text goes in escaped, to show as typed.
        escaped = TEXTS[n].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        check(body == escaped, f"notification {n} carries the alarm's text ({body!r})")
        check(actions == ["ok", "OK", "snooze", "Snooze"], f"notification {n} offers OK and Snooze ({actions})")
        check(hints.get("urgency") == 2, f"notification {n} is critical ({hints})")
        check(expires == 0, f"notification {n} stays until answered ({expires})")
    urgencies = d.notification_urgencies(address)
    check(urgencies == [["Byte", 2]] * 4, f"the urgency goes as a byte ({urgencies})")

    # Another program on the bus claims that OK was chosen in the first notification: ignored, so the
    # daemon's Snooze that follows still finds the popup and snoozes it.
    invoke(d, address, 1, "ok", sender="other")
    invoke(d, address, 1, "snooze")
    w.until(lambda t, title, p: first not in p, timeout=10, what="the first popup to close on Snooze")
    stored = d.wait_for(lambda: d.read_setting("Alarms", "Snooze1"), timeout=5, what="Snooze1 to be stored")
    check(" 07:35:" in stored, f"the notification's Snooze keeps the alarm for five minutes later ({stored!r})")
    check(all(p in w.sample()[2] for p in (second, third, fourth)), "the other popups stay open")

    # The fourth notification is dismissed in the bubble: forgotten, so a Snooze named by its id does
    # nothing. The daemon's signals come in order, so once its OK for the second has closed that popup,
    # the Snooze before it has been seen.
    dismiss(d, address, 4)
    invoke(d, address, 4, "snooze")
    invoke(d, address, 2, "ok")
    w.until(lambda t, title, p: second not in p, timeout=10, what="the second popup to close on OK")
    check(not d.read_setting("Alarms", "Snooze2"), "OK snoozes nothing")
    check(d.read_setting("Alarms", "Alarm2On") == "True", "OK leaves the alarm on")
    check(fourth in w.sample()[2] and not d.read_setting("Alarms", "Snooze4"),
          "a dismissed notification's id no longer reaches its popup")

    # The user answers the last two popups in the popups themselves, the fourth first: the third's
    # notification is taken away; the fourth, closed by the daemon already, is not asked for again.
    for popup in (fourth, third):
        d.activate(popup)
        d.key(0, "Return")
        w.until(lambda t, title, p: popup not in p, timeout=10, what=f"popup {popup} to close on Enter")
    closed = d.wait_for(lambda: (lambda c: 3 in c and c)(close_calls(d, address)), timeout=10,
                        what="CloseNotification for the third notification")
    check(sorted(closed) == [1, 2, 3], f"each popup closed here closes its notification, once ({closed})")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def no_service_no_harm(d, term, address):
    fresh_settings(d, {}, alarm_keys(1, "07", "30", "Nobody listens"))
    horlum, w = start_watched(d, term, "07:30:00", env={"DBUS_SESSION_BUS_ADDRESS": address})
    w.until(lambda t, title, p: p, timeout=20, what="the alarm's popup without a notification service")
    popup = w.popup_order[0]
    d.activate(popup)
    d.key(0, "Return")
    w.until(lambda t, title, p: popup not in p, timeout=10, what="the popup to close on Enter")
    check(not d.find_windows(name="^Horalume$"), "no message box tells of the missing service")
    check(horlum.poll() is None, "Horlum keeps running")
    d.stop_program(horlum)


def main():
    if not FAKETIME_LIB.exists():
        raise SystemExit(f"FAIL: {FAKETIME_LIB} is missing (Debian package libfaketime)")
    with Desktop() as d:
        _, address = d.start_session_bus()
        _, term = d.start_xterm("Watch", args=["-geometry", "60x10+40+40"])
        check.scenario(d, no_service_no_harm, term, address)
        d.start_notification_mock(address)
        check.scenario(d, actions_do_what_the_buttons_do, term, address)


main()
check.finish()
