"""Stand-ins for the desktop's D-Bus services: a private system bus with python3-dbusmock's systemd-logind,
a private session bus, and dbusmock's notification daemon on it; the calls they received, read back.
The D-Bus bindings are not part of the standard library: what needs them runs in a child process of the
system's python3, which has them with python3-dbusmock."""

import json
import pathlib
import subprocess
import tempfile

from timing import wait_until

SYSTEM_PYTHON = "/usr/bin/python3"
LOGIND_NAME = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
NOTIFICATIONS_NAME = "org.freedesktop.Notifications"
NOTIFICATIONS_PATH = "/org/freedesktop/Notifications"

# A system bus that lets everyone own and call everything: only the test's own processes can reach it.
DBUS_SYSTEM_CONFIG = """\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""

# A session bus of the test's own, for programs that talk to the desktop over it.
SESSION_BUS_CONFIG = """\
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# Reads the calls a dbusmock object has received. Runs in a child process because the D-Bus bindings are
# not part of the standard library; python3-dbusmock brings them along.
GET_CALLS_SCRIPT = r"""
import json, sys, dbus
def plain(v):
    if isinstance(v, dbus.Boolean):
        return bool(v)
    if isinstance(v, (dbus.Dictionary, dict)):
        return {str(k): plain(x) for k, x in v.items()}
    if isinstance(v, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(x) for x in v]
    if isinstance(v, (dbus.String, dbus.ObjectPath, dbus.Signature, str)):
        return str(v)
    if isinstance(v, dbus.Double):
        return float(v)
    if isinstance(v, dbus.Byte):
        return int(v)
    if isinstance(v, int):
        return int(v)
    return repr(v)
bus = dbus.bus.BusConnection(sys.argv[1])
obj = bus.get_object(sys.argv[2], sys.argv[3])
calls = obj.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
print(json.dumps([[str(c[1]), plain(c[2])] for c in calls]))
"""


# The urgency hint of every Notify call as [D-Bus type, value]: the template's call log keeps the types, which
# dbusmock_calls' plain JSON loses.
NOTIFICATION_URGENCIES_SCRIPT = r"""
import json, sys, dbus
bus = dbus.bus.BusConnection(sys.argv[1])
obj = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
calls = obj.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
print(json.dumps([[type(c[2][6].get("urgency")).__name__, int(c[2][6].get("urgency", -1))]
                  for c in calls if c[1] == "Notify"]))
"""

# Sends a signal of the notification service onto the bus. argv: bus address, "mock" (the dbusmock daemon
# emits it, from the name that answers Notify) or "other" (another connection on the bus does), the signal
# (ActionInvoked or NotificationClosed), the notification's id, and the action key or the closing reason.
NOTIFICATION_SIGNAL_SCRIPT = r"""
import sys, dbus, dbus.lowlevel
address, sender, member, nid, last = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
signature = "us" if member == "ActionInvoked" else "uu"
values = [dbus.UInt32(nid), last if member == "ActionInvoked" else dbus.UInt32(int(last))]
bus = dbus.bus.BusConnection(address)
if sender == "mock":
    obj = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
    obj.EmitSignal("org.freedesktop.Notifications", member, signature, values,
                   dbus_interface="org.freedesktop.DBus.Mock")
else:
    msg = dbus.lowlevel.SignalMessage("/org/freedesktop/Notifications", "org.freedesktop.Notifications", member)
    msg.append(*values, signature=signature)
    bus.send_message(msg)
    bus.flush()
"""


class BusStandIns:
    """The desktop's buses and their stand-ins. Needs tmp, env, user, logind, _spawn, _run, run,
    _fail_if_dead, _read_first_line, give_to_user (Desktop)."""

    def start_session_bus(self):
        """A private session bus on this desktop, stopped with it; returns its address. Programs reach it
        through env={"DBUS_SESSION_BUS_ADDRESS": address}."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="session-bus-", dir=self.tmp))
        config = folder / "session.conf"
        socket = folder / "socket"
        config.write_text(SESSION_BUS_CONFIG.format(socket=socket))
        if self.user:
            # The programs run as the user, the test's own bus clients as root: both may connect.
            config.write_text(config.read_text().replace("<policy context=\"default\">",
                                                         "<policy context=\"default\">\n    <allow user=\"*\"/>"))
            self.give_to_user(folder)
        address = f"unix:path={socket}"
        popen = self._spawn("session-bus", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                            env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=address))
        wait_until(lambda: socket.exists() or self._fail_if_dead(popen, "the session bus"), timeout=10,
                      what="the session bus")
        return popen, address

    def start_notification_mock(self, address):
        """python3-dbusmock's notification daemon on the session bus at `address` (start_session_bus), as
        org.freedesktop.Notifications; returns its process once the name is owned. Its calls are read with
        dbusmock_calls(address, NOTIFICATIONS_NAME, NOTIFICATIONS_PATH)."""
        mock = self._spawn("notification-mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--template", "notification_daemon"],
                           env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=address))

        def ready():
            self._fail_if_dead(mock, "the notification mock")
            r = self._run(["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                           f"string:{NOTIFICATIONS_NAME}"], check=False)
            return r.returncode == 0 and "boolean true" in r.stdout
        wait_until(ready, timeout=20, what="the notification mock on the session bus")
        return mock

    def dbusmock_calls(self, address, name, path):
        """(method, args) of every call the dbusmock object `path` of `name` on the bus at `address` has
        received, oldest first."""
        r = self._run([SYSTEM_PYTHON, "-c", GET_CALLS_SCRIPT, address, name, path])
        return [(method, args) for method, args in json.loads(r.stdout)]

    def notification_calls(self, address, method):
        """The arguments of every call of `method` (Notify, CloseNotification ...) the notification mock on
        the bus at `address` has received, oldest first."""
        return [args for called, args in self.dbusmock_calls(address, NOTIFICATIONS_NAME, NOTIFICATIONS_PATH)
                if called == method]

    def notification_urgencies(self, address):
        """The urgency hint of every Notify call the notification mock has received, as [D-Bus type name,
        value] (the protocol wants "Byte"), oldest first."""
        return json.loads(self.run([SYSTEM_PYTHON, "-c", NOTIFICATION_URGENCIES_SCRIPT, address]).stdout)

    def notification_signal(self, address, member, nid, last, sender="mock"):
        """Sends the notification service's signal `member` for notification `nid` (last: the action key of
        ActionInvoked, the reason of NotificationClosed), from the mock daemon itself or, with
        sender="other", from another connection on the bus."""
        self.run([SYSTEM_PYTHON, "-c", NOTIFICATION_SIGNAL_SCRIPT, address, sender, member, nid, last])


    def _start_logind(self):
        folder = self.tmp / "dbus"
        folder.mkdir()
        config = folder / "system.conf"
        config.write_text(DBUS_SYSTEM_CONFIG.format(socket=folder / "system_bus_socket"))
        bus = self._spawn("dbus-daemon", ["dbus-daemon", f"--config-file={config}", "--nofork",
                                          "--nopidfile", "--print-address=1"], stdout=subprocess.PIPE)
        line = self._read_first_line(bus, "dbus-daemon", bus.stdout.fileno(), "print its address")
        self.system_bus_address = line.decode().strip()
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus_address
        mock = self._spawn("logind-mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "logind",
                                           "-l", str(folder / "logind-calls.log")])

        def ready():
            self._fail_if_dead(mock, "the logind mock")
            r = self._run(["dbus-send", f"--bus={self.system_bus_address}", "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", f"string:{LOGIND_NAME}"], check=False)
            return r.returncode == 0 and "boolean true" in r.stdout
        wait_until(ready, timeout=20, what="the logind mock on the private system bus")


    def logind_calls(self, path=LOGIND_PATH):
        """(method, args) of every call the logind mock object at `path` received, oldest first."""
        if not self.logind:
            raise AssertionError("logind_calls needs Desktop(logind=True)")
        r = self._run([SYSTEM_PYTHON, "-c", GET_CALLS_SCRIPT, self.system_bus_address, LOGIND_NAME, path])
        return [(method, args) for method, args in json.loads(r.stdout)]

