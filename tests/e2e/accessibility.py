"""What a screen reader reads of a program's windows: a private session bus on the test's desktop with the
accessibility bus of at-spi2-core behind it, and the program's accessible tree read from there. Labels,
line edits, combo boxes and message boxes carry their texts as names, so a test can read what a window
shows, which X11 alone cannot tell.

    from accessibility import Accessibility
    with Desktop() as d, Accessibility(d) as a11y:
        horlum = d.start_program("Horlum", env=a11y.env)
        a11y.wait_for_text("Horalume", "Wake up", timeout=5)

Popup menus are no part of the tree (Qt leaves popup windows out of it).
Runs under the system's python3, whose D-Bus bindings (python3-dbus) come with python3-dbusmock.
"""

import os
import signal
import time

from timing import scaled


ACCESSIBLE = "org.a11y.atspi.Accessible"
REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
# ATSPI_STATE_FOCUSED in the first word of an object's state set.
FOCUSED = 1 << 12


class Accessibility:
    def __init__(self, desktop):
        self.d = desktop
        self._bus = None
        self._a11y = None
        self.address = None

    @property
    def env(self):
        """Environment for a program whose windows the test reads."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def __enter__(self):
        import dbus  # noqa: F401 - fail early when the bindings are missing
        self._bus, self.address = self.d.start_session_bus()
        # The accessibility bus must be there before the program starts: Qt looks for it once, at start.
        self._a11y = self.d.wait_for(self._start_a11y_bus, timeout=20, what="the accessibility bus")
        return self

    def __exit__(self, *exc):
        # The accessibility bus, its launcher and registry were started by our session bus, in its process
        # group: they go with it.
        if self._bus is not None:
            group = self._bus.pid
            self.d.stop_program(self._bus)
            deadline = time.monotonic() + scaled(5)
            while time.monotonic() < deadline and self._group_alive(group):
                time.sleep(0.1)
            if self._group_alive(group):
                try:
                    os.killpg(group, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        return False

    @staticmethod
    def _group_alive(group):
        try:
            os.killpg(group, 0)
            return True
        except ProcessLookupError:
            return False
        except PermissionError:
            return True

    def _start_a11y_bus(self):
        import dbus
        session = dbus.bus.BusConnection(self.address)
        bus = dbus.Interface(session.get_object("org.a11y.Bus", "/org/a11y/bus"), "org.a11y.Bus")
        return str(bus.GetAddress())

    def tree(self, application):
        """(role, name, text, depth) of every accessible object of the running program named
        `application`, top-down; text is what a text field holds (None for other objects). An empty list
        while the program has not registered."""
        import dbus
        bus = dbus.bus.BusConnection(self._a11y)
        found = []

        def walk(name, path, depth):
            obj = bus.get_object(name, path, introspect=False)
            accessible = dbus.Interface(obj, ACCESSIBLE)
            props = dbus.Interface(obj, "org.freedesktop.DBus.Properties")
            text = None
            if "org.a11y.atspi.Text" in [str(i) for i in accessible.GetInterfaces()]:
                text = str(dbus.Interface(obj, "org.a11y.atspi.Text").GetText(0, -1))
            found.append((str(accessible.GetRoleName()), str(props.Get(ACCESSIBLE, "Name")), text, depth))
            for child_name, child_path in accessible.GetChildren():
                walk(str(child_name), str(child_path), depth + 1)

        root = dbus.Interface(bus.get_object(REGISTRY, ROOT, introspect=False), ACCESSIBLE)
        for name, path in root.GetChildren():
            props = dbus.Interface(bus.get_object(str(name), str(path), introspect=False),
                                   "org.freedesktop.DBus.Properties")
            if str(props.Get(ACCESSIBLE, "Name")) == application:
                walk(str(name), str(path), 0)
        return found

    def extents(self, application, name):
        """Where the first accessible object of the program named `name` lies on the screen, as (x, y,
        width, height); None while there is none."""
        found = self._extents(application, lambda accessible, props: str(props.Get(ACCESSIBLE, "Name")) == name,
                              first=True)
        return found[0] if found else None

    def focus_extents(self, application):
        """Where the objects of the program that say they have the keyboard focus lie on the screen, as (x, y,
        width, height) each (a list that closed may still say so)."""
        return self._extents(application, lambda accessible, props: int(accessible.GetState()[0]) & FOCUSED)

    def _extents(self, application, matches, first=False):
        """The extents of the program's objects that match, depth first; with first, the first one alone."""
        import dbus
        bus = dbus.bus.BusConnection(self._a11y)

        found = []

        def find(service, path):
            obj = bus.get_object(service, path, introspect=False)
            accessible = dbus.Interface(obj, ACCESSIBLE)
            props = dbus.Interface(obj, "org.freedesktop.DBus.Properties")
            if matches(accessible, props):
                x, y, width, height = dbus.Interface(obj, "org.a11y.atspi.Component").GetExtents(dbus.UInt32(0))
                found.append((int(x), int(y), int(width), int(height)))
                if first:
                    return
            for child_service, child_path in accessible.GetChildren():
                find(str(child_service), str(child_path))
                if first and found:
                    return

        root = dbus.Interface(bus.get_object(REGISTRY, ROOT, introspect=False), ACCESSIBLE)
        for service, path in root.GetChildren():
            props = dbus.Interface(bus.get_object(str(service), str(path), introspect=False),
                                   "org.freedesktop.DBus.Properties")
            if str(props.Get(ACCESSIBLE, "Name")) == application:
                find(str(service), str(path))
                if first and found:
                    break
        return found

    def texts(self, application):
        """What the program's windows show: the names of its accessible objects (window titles, labels,
        buttons) and the texts of its text fields."""
        found = []
        for _, name, text, _ in self.tree(application):
            found.append(name)
            if text is not None and text != name:
                found.append(text)
        return found

    def wait_for_text(self, application, text, timeout=5.0):
        """Waits until some accessible object of the program is named `text`; returns all names then."""
        return self.d.wait_for(lambda: text in self.texts(application) and self.texts(application),
                               timeout=timeout, what=f"{application} to show {text!r}")
