"""A stand-in StatusNotifierItem host on a private session bus, as KDE Plasma, GNOME's AppIndicator
extension or a Wayland panel is one: org.kde.StatusNotifierWatcher (a dbusmock object with a host
registered) takes the items, and the test speaks to a registered item as such a host does: Activate and
ContextMenu on the item, the item's properties, and com.canonical.dbusmenu's GetLayout, AboutToShow and
Event on the menu it exports. Runs under the system's python3 (python3-dbus, python3-dbusmock).

Clicks: a host reports each click as one Activate, and the program makes a second one within its
double-click interval a double click, judged by when it handles each. It handles an Activate before it
answers the call, so a call's sending and its answer bound that moment: single_click() sends only once the
interval has passed since the last answer, and double_click() fails unless both calls were answered within
the interval of the first one's sending. Neither is a race, however loaded the machine."""

import time

from timing import DOUBLE_CLICK_SECONDS

SYSTEM_PYTHON = "/usr/bin/python3"
WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"
MOCK = "org.freedesktop.DBus.Mock"


class StatusNotifierHost:
    def __init__(self, desktop, address=None):
        """On a private session bus of its own, or on the one at `address` (the accessibility helper's, when a
        test reads the program's windows as well)."""
        import dbus
        self.d = desktop
        self.address = address or desktop.start_session_bus()[1]
        self.env = {"DBUS_SESSION_BUS_ADDRESS": self.address}
        self._watcher_process = desktop.start_command(
            [SYSTEM_PYTHON, "-m", "dbusmock", WATCHER, "/StatusNotifierWatcher", WATCHER], env=self.env,
            name="sni-watcher")
        self.bus = dbus.bus.BusConnection(self.address)
        watcher = desktop.wait_for(lambda: self._watcher(), timeout=20, what="the stand-in StatusNotifierWatcher")
        mock = dbus.Interface(watcher, MOCK)
        mock.AddProperties(WATCHER, dbus.Dictionary({
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
            "RegisteredStatusNotifierItems": dbus.Array([], signature="s"),
        }, signature="sv"))
        mock.AddMethods(WATCHER, [
            ("RegisterStatusNotifierItem", "s", "",
             f"self.Set('{WATCHER}', 'RegisteredStatusNotifierItems', "
             f"self.Get('{WATCHER}', 'RegisteredStatusNotifierItems') + [args[0]]); "
             f"self.EmitSignal('{WATCHER}', 'StatusNotifierItemRegistered', 's', [args[0]])"),
            ("RegisterStatusNotifierHost", "s", "", ""),
        ])
        self.item_name = None
        self._items_taken = []
        self._last_answer = None  # the test's monotonic time the last Activate was answered at

    def _watcher(self):
        if not self.bus.name_has_owner(WATCHER):
            return None
        return self.bus.get_object(WATCHER, "/StatusNotifierWatcher", introspect=False)

    def wait_for_item(self, timeout=20):
        """The bus name of the first item registered with the watcher since the last call (the watcher keeps
        the items of programs that ended)."""
        earlier = set(self._items_taken)

        def registered():
            items = self._watcher().Get(WATCHER, "RegisteredStatusNotifierItems", dbus_interface=PROPERTIES)
            return [str(i) for i in items if str(i) not in earlier]
        self.item_name = self.d.wait_for(registered, timeout=timeout, what="an item registered with the host")[0]
        self._items_taken.append(self.item_name)
        return self.item_name

    def _item(self):
        return self.bus.get_object(self.item_name, "/StatusNotifierItem", introspect=False)

    def item_property(self, name):
        return self._item().Get(ITEM, name, dbus_interface=PROPERTIES)

    def tooltip(self):
        """The item's tip as the host shows it: its title and its text."""
        _, _, title, text = self.item_property("ToolTip")
        return "\n".join(t for t in (str(title), str(text)) if t)

    def icon_pixmaps(self):
        return [(int(w), int(h), bytes(data)) for w, h, data in self.item_property("IconPixmap")]

    def activate(self, x=0, y=0):
        self._item().Activate(x, y, dbus_interface=ITEM)
        self._last_answer = time.monotonic()

    def _wait_past_interval(self):
        """Until the double-click interval has passed since the last Activate was answered, and so since the
        program handled it."""
        if self._last_answer is not None:
            wait = self._last_answer + DOUBLE_CLICK_SECONDS + 0.05 - time.monotonic()
            if wait > 0:
                time.sleep(wait)

    def single_click(self):
        """An Activate the program takes as a click of its own, not as the second of a double click."""
        self._wait_past_interval()
        self.activate()

    def double_click(self, opened, ticking, attempts=3):
        """Two Activates the program takes as a double click; returns opened()'s value, what the double click
        shows (the calendar), once it is there. When the second call is answered only after the interval
        since the first was sent (a machine that slow), the program may rightly have taken them for two
        clicks, which stop the clock and start it again: once the clock has ticked on twice (ticking(): the
        clock text the watched window shows, None while it shows none) with nothing opened, it did, and the
        double click is given again."""
        for _ in range(attempts):
            self._wait_past_interval()
            first_sent = time.monotonic()
            self.activate()
            self.activate()
            span = self._last_answer - first_sent
            if span <= DOUBLE_CLICK_SECONDS:
                return self.d.wait_for(opened, timeout=10, what="what the double click opens")
            print(f"measured: the second Activate was answered {span:.3f} s after the first was sent, beyond the "
                  f"double-click interval ({DOUBLE_CLICK_SECONDS} s)", flush=True)
            texts = []

            def decided():
                found = opened()
                if found:
                    return ("opened", found)
                text = ticking()
                if text and (not texts or texts[-1] != text):
                    texts.append(text)
                return ("two clicks", None) if len(texts) >= 3 else None
            outcome, found = self.d.wait_for(decided, timeout=15, what="the double click's window or two ticks")
            if outcome == "opened":
                return found
        raise AssertionError(f"no double click reached the program in {attempts} tries: the machine answers two "
                             f"calls no faster than the double-click interval ({DOUBLE_CLICK_SECONDS} s)")

    def context_menu(self, x=0, y=0):
        self._item().ContextMenu(x, y, dbus_interface=ITEM)

    def _menu(self):
        return self.bus.get_object(self.item_name, str(self.item_property("Menu")), introspect=False)

    def about_to_show(self, item_id=0):
        return bool(self._menu().AboutToShow(item_id, dbus_interface=MENU))

    def menu_items(self):
        """Every item of the exported menu, depth first: a dict of its properties with its "id"."""
        import dbus
        _, layout = self._menu().GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
        items = []

        def walk(node):
            item_id, properties, children = node
            for child in children:
                child_id, child_properties, _ = child
                entry = {str(k): (str(v) if isinstance(v, str) else int(v) if not isinstance(v, (list, bytes))
                                  else v) for k, v in child_properties.items()}
                entry["id"] = int(child_id)
                items.append(entry)
                if entry.get("visible", 1):
                    walk(child)
        walk(layout)
        return items

    def click(self, item_id):
        import dbus
        self._menu().Event(dbus.Int32(item_id), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                           dbus_interface=MENU)


def clicks_stop_and_start(d, host, check, term, plain_title, stamped, when_stopped=None):
    """A click on the item stops the clock (Status disabled, the xterm `term` given its `plain_title` back),
    the next starts it again (stamped(): the xterm stamped as the desktop shows it). when_stopped: more
    checks while the clock stands."""
    host.single_click()
    check(d.reached(lambda: d.read_setting("Settings", "Status") == "disabled", 5, what="Status disabled"),
          "one Activate stops the clock")
    check(d.reached(lambda: d.title(term) == plain_title, 5, what="the title given back"),
          "stopping gives the xterm its title back")
    if when_stopped:
        when_stopped()
    host.single_click()
    check(d.reached(lambda: d.read_setting("Settings", "Status") == "enabled", 5, what="Status enabled"),
          "the next Activate starts it again")
    check(d.reached(stamped, 5, what="the xterm stamped again"), "the next Activate stamps the xterm again")
