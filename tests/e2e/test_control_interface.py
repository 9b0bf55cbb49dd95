"""Horlum driven from outside, as a key binding or a status bar drives it: the session-bus interface
org.horalume.Horlum called with gdbus and dbus-send, and the command line's options, against the real
program on a private session bus (with a stand-in StatusNotifierItem host, whose tip the test reads as a
panel does). --toggle, --stop, --start and the bus's ToggleClock and SetClockRunning show in the stamped
title and in ClockRunningChanged; --next-alarm (plain and JSON) says what the tray tip says; two ringing
popups are stopped with --stop-alarms and two more snoozed with --snooze-alarms; a window asked for while
a popup or the calendar is open is not opened and the reply says which window is in front; while the
preferences are open the clock can be neither started nor stopped, and runs again when they close; alarm numbers
outside 1 to 5 and arguments of a wrong type get D-Bus errors and leave the program running; with no
running copy a command fails with status 1, --help and --version answer without a display or a bus, and
an unknown option ends with status 2. The introspection file in the repository matches what the program
exports."""

import json
import os
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from alarm_rig import FAKE_DATE, LEAD_SECONDS, MovableClock, Watcher, alarm_keys, clock_of, fresh_settings, \
    seconds_of  # noqa: E402
from harness import Checks, Desktop  # noqa: E402
from preferences_ui import PREFERENCES, close_preferences  # noqa: E402
from program_ui import STAMPED  # noqa: E402
from tray_host import StatusNotifierHost  # noqa: E402

check = Checks()

NAME = "org.horalume.Horlum"
PATH = "/org/horalume/Horlum"
INTERFACE_FILE = pathlib.Path(os.environ.get("HORALUME_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2])) \
    / "resources" / "dbus" / "org.horalume.Horlum.xml"


def horlum(d, env, *args):
    """Runs the command line `Horlum args...`; the CompletedProcess."""
    return d.run([d.program_dir / "Horlum", *args], env=env, check=False, timeout=30)


def gdbus(d, env, method, *args):
    return d.run(["gdbus", "call", "--session", "--dest", NAME, "--object-path", PATH,
                  "--method", f"{NAME}.{method}", "--", *args], env=env, check=False)


def said(result):
    return f"status {result.returncode}, out {result.stdout.strip()!r}, err {result.stderr.strip()!r}"


def stamped(d, term):
    return re.search(STAMPED, d.title(term)) is not None


def interface_of(xml_text):
    """Methods, signals and properties of org.horalume.Horlum in an introspection text: for each member the
    types of its in- and out-arguments, and the names of the in-arguments (the names a caller sees)."""
    root = ElementTree.fromstring(xml_text)
    found = [i for i in root.iter("interface") if i.get("name") == NAME]
    if not found:
        return None
    interface = found[0]
    members = {}
    for kind in ("method", "signal"):
        for member in interface.iter(kind):
            # What travels: the call's arguments and the reply's, each in order (Qt lists the reply's first
            # one before the call's).
            directions = [a.get("direction", "in" if kind == "method" else "out") for a in member.iter("arg")]
            types = [a.get("type") for a in member.iter("arg")]
            ins = [t for t, way in zip(types, directions) if way == "in"]
            outs = [t for t, way in zip(types, directions) if way == "out"]
            names = [a.get("name") for a, way in zip(member.iter("arg"), directions) if way == "in" and kind == "method"]
            members[(kind, member.get("name"))] = (ins, outs, names)
    for prop in interface.iter("property"):
        members[("property", prop.get("name"))] = (prop.get("type"), prop.get("access"))
    return members


def introspection_matches(d, env):
    exported = d.run(["gdbus", "introspect", "--session", "--xml", "--dest", NAME, "--object-path", PATH],
                     env=env).stdout
    ours = interface_of(INTERFACE_FILE.read_text())
    theirs = interface_of(exported)
    check(ours is not None and theirs is not None, "both the file and the program describe org.horalume.Horlum")
    if ours is None or theirs is None:
        return
    for member in sorted(set(ours) | set(theirs)):
        check(ours.get(member) == theirs.get(member),
              f"{member[0]} {member[1]}: the file says {ours.get(member)}, the program exports {theirs.get(member)}")


def clock_switches(d, env, term, host):
    monitor = d.start_command(["gdbus", "monitor", "--session", "--dest", NAME], env=env, name="bus-monitor")
    d.wait_for(lambda: "Monitoring" in d.program_output(monitor) or monitor.poll() is not None, timeout=10,
               what="gdbus monitor to listen")

    r = horlum(d, env, "--toggle")
    check(r.returncode == 0, f"--toggle is done ({said(r)})")
    check(d.reached(lambda: not stamped(d, term), 5, what="the title given back"),
          f"--toggle stops the clock: the xterm has its own title back ({d.title(term)!r})")
    check(gdbus(d, env, "ClockRunning").stdout.strip() == "(false,)", "ClockRunning says the clock is stopped")
    got = d.run(["gdbus", "call", "--session", "--dest", NAME, "--object-path", PATH, "--method",
                 "org.freedesktop.DBus.Properties.Get", NAME, "ClockRunning"], env=env, check=False)
    check(got.stdout.strip() == "(<false>,)", f"so does the property ClockRunning ({said(got)})")
    check(d.reached(lambda: "LeftClick: Run" in host.tooltip(), 5, what="the stopped tip"),
          f"the tray tip says the clock is stopped ({host.tooltip()!r})")

    r = horlum(d, env, "--start")
    check(r.returncode == 0 and d.reached(lambda: stamped(d, term), 5, what="the xterm stamped again"),
          f"--start runs the clock again ({said(r)}, {d.title(term)!r})")
    r = horlum(d, env, "--start")
    check(r.returncode == 0 and stamped(d, term), f"--start on a running clock leaves it running ({said(r)})")
    r = horlum(d, env, "--stop")
    check(r.returncode == 0 and d.reached(lambda: not stamped(d, term), 5, what="the title given back"),
          f"--stop stops it ({said(r)})")

    r = gdbus(d, env, "ToggleClock")
    check(r.stdout.strip() == "(true,)" and d.reached(lambda: stamped(d, term), 5, what="stamped"),
          f"ToggleClock over the bus starts it and says so ({said(r)})")
    r = gdbus(d, env, "SetClockRunning", "false")
    check(r.returncode == 0 and d.reached(lambda: not stamped(d, term), 5, what="the title given back"),
          f"SetClockRunning false stops it ({said(r)})")
    r = d.run(["dbus-send", "--session", "--print-reply", f"--dest={NAME}", PATH, f"{NAME}.SetClockRunning",
               "boolean:true"], env=env, check=False)
    check(r.returncode == 0 and d.reached(lambda: stamped(d, term), 5, what="stamped"),
          f"dbus-send SetClockRunning true starts it ({said(r)})")

    changes = d.reached(lambda: len(re.findall(r"ClockRunningChanged \((true|false),\)", d.program_output(monitor))) >= 6,
                        5, what="six ClockRunningChanged signals")
    seen = re.findall(r"ClockRunningChanged \((true|false),\)", d.program_output(monitor))
    check(changes and seen == ["false", "true", "false", "true", "false", "true"],
          f"ClockRunningChanged tells each change, and only changes ({seen})")
    announced = re.findall(r"PropertiesChanged \('org\.horalume\.Horlum', \{'ClockRunning': <(true|false)>\}",
                           d.program_output(monitor))
    check(announced == seen, f"PropertiesChanged announces the same changes ({announced})")
    d.stop_program(monitor)


def next_alarm(d, env, host, expected_line):
    tip = d.wait_for(lambda: (lambda t: t if "Next alarm" in t else None)(host.tooltip()), timeout=10,
                     what="the next alarm in the tip")
    r = horlum(d, env, "--next-alarm")
    line = r.stdout.rstrip("\n")
    check(r.returncode == 0 and line == expected_line, f"--next-alarm prints {expected_line!r} ({said(r)})")
    check(line and line in tip.split("\n"), f"the line is the tray tip's ({line!r} in {tip!r})")
    r = horlum(d, env, "--next-alarm", "--format=json")
    try:
        data = json.loads(r.stdout)
    except ValueError:
        data = {}
    check(r.returncode == 0 and r.stdout.count("\n") == 1, f"--format=json prints one line ({said(r)})")
    check(data.get("text") == line and data.get("class") == "alarm" and data.get("alarm") == 1
          and data.get("alarmText") == "Wake up" and str(data.get("moment", "")).startswith(f"{FAKE_DATE}T07:30:00"),
          f"the JSON line names the tip's line, alarm 1, its text and its moment ({data})")
    r = gdbus(d, env, "NextAlarm")
    check(r.returncode == 0 and f"'{FAKE_DATE}T07:30:00" in r.stdout and ", 1, 'Wake up', " in r.stdout,
          f"NextAlarm over the bus answers the moment, the alarm and its text ({said(r)})")


def wrong_arguments(d, env, horlum_process):
    for args in (("0", "true"), ("6", "false"), ("-1", "true"), ("2147483647", "true")):
        r = gdbus(d, env, "SetAlarmEnabled", *args)
        check(r.returncode != 0 and "org.freedesktop.DBus.Error.InvalidArgs" in r.stderr,
              f"SetAlarmEnabled {args[0]} is refused with InvalidArgs ({said(r)})")
    r = gdbus(d, env, "OpenAlarm", "9")
    check(r.returncode != 0 and "InvalidArgs" in r.stderr, f"OpenAlarm 9 is refused ({said(r)})")
    r = d.run(["dbus-send", "--session", "--print-reply", f"--dest={NAME}", PATH, f"{NAME}.SetAlarmEnabled",
               "string:1", "boolean:true"], env=env, check=False)
    check(r.returncode != 0 and "Error" in r.stderr, f"a text for the alarm number gets a D-Bus error ({said(r)})")
    r = d.run(["dbus-send", "--session", "--print-reply", f"--dest={NAME}", PATH, f"{NAME}.SetAlarmEnabled",
               "int32:1"], env=env, check=False)
    check(r.returncode != 0 and "Error" in r.stderr, f"a missing argument gets a D-Bus error ({said(r)})")
    r = horlum(d, env, "--alarm", "6", "on")
    check(r.returncode == 2 and "1 to 5" in r.stderr, f"--alarm 6 is a wrong command line ({said(r)})")
    check(d.read_setting("Alarms", "Alarm5On") == "False", "no alarm was switched by a refused call")
    check(horlum_process.poll() is None, "Horlum keeps running after the wrong calls")

    r = horlum(d, env, "--alarm", "5", "on")
    check(r.returncode == 0 and d.read_setting("Alarms", "Alarm5On") == "True",
          f"--alarm 5 on switches alarm 5 on and stores it ({said(r)})")
    check(gdbus(d, env, "AlarmEnabled", "5").stdout.strip() == "(true,)", "AlarmEnabled 5 says so")
    r = gdbus(d, env, "SetAlarmEnabled", "5", "false")
    check(r.returncode == 0 and d.read_setting("Alarms", "Alarm5On") == "False",
          f"SetAlarmEnabled 5 false switches it off again ({said(r)})")


def windows_held(d, env):
    r = horlum(d, env, "--calendar")
    check(r.returncode == 0, f"--calendar is done ({said(r)})")
    calendar = d.reached(lambda: d.find_windows(name="^Horalume$"), 10, what="the calendar")
    check(calendar, "--calendar opens the calendar")
    r = horlum(d, env, "--preferences")
    check(r.returncode == 1 and "frmCalendar" in r.stderr,
          f"--preferences while the calendar is open says the calendar was brought to the front ({said(r)})")
    r = gdbus(d, env, "OpenAlarm", "2")
    check(r.stdout.strip() == "('raised', 'frmCalendar')", f"so does OpenAlarm over the bus ({said(r)})")
    check(not d.find_windows(name=PREFERENCES) and not d.find_windows(name="^Horalume - Set Alarm$"),
          "neither the preferences nor the alarm dialog opened")
    for window in d.find_windows(name="^Horalume$"):
        d.key(window, "Escape")
    check(d.reached(lambda: not d.find_windows(name="^Horalume$"), 10, what="the calendar closed"),
          "the calendar closes")

    # The preferences suspend the clock: it can be neither started nor stopped from outside meanwhile.
    r = horlum(d, env, "--preferences")
    check(r.returncode == 0 and d.reached(lambda: d.find_windows(name=PREFERENCES), 10,
                                          what="the preferences"), f"--preferences opens them ({said(r)})")
    for command in ("--toggle", "--start"):
        r = horlum(d, env, command)
        check(r.returncode == 1 and "suspended" in r.stderr, f"{command} is refused while they are open ({said(r)})")
    check(gdbus(d, env, "ClockRunning").stdout.strip() == "(false,)", "the clock is suspended")
    close_preferences(d, d.find_windows(name=PREFERENCES)[0], "CancelButton")
    check(d.reached(lambda: gdbus(d, env, "ClockRunning").stdout.strip() == "(true,)", 10, what="the clock running"),
          "closing the preferences runs the clock again")


def popups(d, watcher):
    return watcher.sample()[2]


def ringing_popups(d, env, term, clock, watcher):
    # Alarms 1 and 2 at 07:30: two popups. A window asked for now is held by them.
    clock.set_to(clock_of(seconds_of("07:30:00") - LEAD_SECONDS))
    watcher.until(lambda t, title, p: len(p) >= 2, timeout=LEAD_SECONDS + 20, what="the two popups at 07:30")
    r = gdbus(d, env, "RingingAlarms")
    check(r.stdout.strip() == "([1, 2],)", f"RingingAlarms names alarms 1 and 2 ({said(r)})")
    r = horlum(d, env, "--calendar")
    check(r.returncode == 1 and "frmNerv" in r.stderr,
          f"--calendar while popups are open says a popup is in front ({said(r)})")
    r = horlum(d, env, "--stop-alarms")
    check(r.returncode == 0, f"--stop-alarms is done ({said(r)})")
    check(d.reached(lambda: not popups(d, watcher), 5, what="the popups closed"), "--stop-alarms closes both popups")
    check(d.read_setting("Alarms", "Alarm1On") == "True" and d.read_setting("Alarms", "Alarm2On") == "True",
          "OK with the box ticked leaves both alarms on")
    check(not d.read_setting("Alarms", "Snooze1") and not d.read_setting("Alarms", "Snooze2"), "nothing is snoozed")
    check(gdbus(d, env, "RingingAlarms").stdout.strip() == "(@ai [],)", "RingingAlarms is empty")

    # Alarms 3 and 4 at 07:31: two more, snoozed from the command line.
    clock.set_to(clock_of(seconds_of("07:31:00") - LEAD_SECONDS))
    watcher.until(lambda t, title, p: len(p) >= 2, timeout=LEAD_SECONDS + 20, what="the two popups at 07:31")
    r = horlum(d, env, "--snooze-alarms")
    check(r.returncode == 0, f"--snooze-alarms is done ({said(r)})")
    check(d.reached(lambda: not popups(d, watcher), 5, what="the popups closed"), "--snooze-alarms closes both popups")
    for n in (3, 4):
        text = d.read_setting("Alarms", f"Snooze{n}") or ""
        moment = seconds_of(text.split(" ")[1]) if " " in text else None
        check(moment is not None and 5 * 60 <= moment - seconds_of("07:31:00") <= 5 * 60 + 30,
              f"alarm {n} is snoozed for the five minutes its popup offered ({text!r})")
    r = horlum(d, env, "--next-alarm")
    check(r.stdout.startswith("Next alarm: ") and r.stdout.rstrip().endswith(" 07:36"),
          f"the next alarm is now the snooze ({said(r)})")


def without_running_copy(d, env):
    r = horlum(d, env, "--toggle")
    check(r.returncode == 1 and "not running" in r.stderr, f"--toggle with no Horlum running says so ({said(r)})")
    r = horlum(d, env, "--next-alarm", "--format=json")
    check(r.returncode == 1 and not r.stdout, f"--next-alarm with no Horlum running fails ({said(r)})")
    bare = {key: value for key, value in env.items()}
    bare.update({"DISPLAY": "", "DBUS_SESSION_BUS_ADDRESS": f"unix:path={d.tmp / 'no-bus-here'}"})
    r = horlum(d, bare, "--help")
    check(r.returncode == 0 and "--next-alarm" in r.stdout and "--snooze-alarms" in r.stdout,
          f"--help answers without a display or a bus ({said(r)})")
    r = horlum(d, bare, "--version")
    check(r.returncode == 0 and re.fullmatch(r"Horlum \(Horalume\) \d+\.\d+\.\d+\n", r.stdout),
          f"--version too ({said(r)})")
    r = horlum(d, bare, "--frobnicate")
    check(r.returncode == 2 and "--frobnicate" in r.stderr, f"an unknown option ends with status 2 ({said(r)})")
    german = dict(bare, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
    r = horlum(d, german, "--alarm", "6", "on")
    check(r.returncode == 2 and "keine Weckernummer" in r.stderr, f"the mistake is told in German ({said(r)})")
    r = horlum(d, bare, "--stop-alarms")
    check(r.returncode == 1 and "not running" in r.stderr, f"with no bus at all the command fails ({said(r)})")


with Desktop() as d:
    host = StatusNotifierHost(d)
    alarms = {}
    alarms.update(alarm_keys(1, "07", "30", "Wake up"))
    alarms.update(alarm_keys(2, "07", "30", "Stand up"))
    alarms.update(alarm_keys(3, "07", "31", "Coffee"))
    alarms.update(alarm_keys(4, "07", "31", "Stretch"))
    alarms.update(alarm_keys(5, "12", "00", "Lunch", on=False))
    fresh_settings(d, {}, alarms)
    _, term = d.start_xterm("Work", args=["-geometry", "70x12+60+60"])
    d.activate(term)
    clock = MovableClock(d)
    clock.set_to("07:00:00")
    env = dict(host.env)
    program = d.start_program("Horlum", env=dict(clock.env, **env))
    host.wait_for_item()
    d.wait_for(lambda: stamped(d, term), timeout=15, what="the xterm stamped")

    introspection_matches(d, env)
    clock_switches(d, env, term, host)
    next_alarm(d, env, host, "Next alarm: Mon 07:30")
    wrong_arguments(d, env, program)
    windows_held(d, env)
    d.activate(term)
    ringing_popups(d, env, term, clock, Watcher(d, term))
    check(program.poll() is None, "Horlum is still running")
    d.stop_program(program)
    without_running_copy(d, env)

check.finish()
