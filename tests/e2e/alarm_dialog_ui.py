"""Driving Horlum's alarm dialog as a user does: a right click on the tray icon, a click on an alarm's line in
its menu (read by its pixels: the menu is no part of the accessibility tree), then the dialog's lists,
boxes and buttons with the mouse and the keyboard, where they sit at the desktop's default font."""

import subprocess

from harness import eventually, scaled

DIALOG_TITLE = "Horalume - Set Alarm"
# Where the controls are at the desktop's default font (9-point Sans), in pixels from the dialog's client
# area: (left, top, width, height). The design's twips are the least layout; this font widens the labels'
# column and heightens the rows a little.
CONTROLS = {
    "ClockComboH": (85, 28, 46, 22),
    "ClockComboM": (161, 28, 47, 22),
    "TextText": (85, 93, 181, 22),
    "PictureText": (85, 124, 173, 22),
    "FileText": (85, 162, 152, 22),
    "FileButton": (243, 162, 23, 22),
    "TestButton": (243, 191, 45, 22),
    "OKButton": (143, 229, 57, 22),
    "CancelButton": (206, 229, 92, 22),
    "Check1": (14, 57, 33, 20),
    "Check2": (49, 57, 51, 20),
    "Check3": (102, 57, 34, 20),
    "Check4": (138, 57, 37, 20),
    "Check5": (177, 57, 36, 20),
    "Check6": (215, 57, 40, 20),
    "Check7": (257, 57, 38, 20),
}
# The dialog as designed: 4005 x 3675 twips.
DESIGN_SIZE = (267, 245)


def horlum_windows(d, kind=None):
    """Horlum's windows; with kind only those of that kind (see window_kind)."""
    windows = set(d.find_windows(wm_class="Horalume"))
    return windows if kind is None else {w for w in windows if window_kind(d, w) == kind}


def window_kind(d, window):
    """"tooltip", "dialog", "popup" (any other window the window manager leaves alone: the tray icon, its
    menu, a list's drop-down) or "normal"."""
    types = d.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], check=False).stdout
    for kind in ("TOOLTIP", "DIALOG"):
        if f"_NET_WM_WINDOW_TYPE_{kind}" in types:
            return kind.lower()
    info = d.run(["xwininfo", "-id", window], check=False).stdout
    return "popup" if "Override Redirect State: yes" in info else "normal"


class Horlum:
    """A running Horlum with its tray icon, driven through the icon, its menu and the alarm dialog."""

    def __init__(self, d, a11y, env=None):
        self.d = d
        self.a11y = a11y
        self.popen = d.start_program("Horlum", env=dict(a11y.env, **(env or {})))
        icon = d.wait_for(lambda: d.tray_icons(), timeout=15, what="Horlum's tray icon")[0]
        _, x, y, w, h = icon
        self.icon = (x + w // 2, y + h // 2)
        self.icon_window = icon[0]
        d.wait_for(lambda: a11y.tree("Horalume"), timeout=15, what="Horlum on the accessibility bus")

    def stop(self):
        self.d.stop_program(self.popen)

    def open_menu(self):
        """Right click on the icon; returns the menu window once it shows."""
        d = self.d
        # A menu that is still closing swallows the click: wait until none shows, and ask twice at most.
        d.wait_for(lambda: not self.menus(), timeout=5, what="no menu showing")
        for attempt in range(2):
            d.click(*self.icon, button=3)
            try:
                return d.wait_for(lambda: next(iter(self.menus()), None),
                                  timeout=8 + 4 * attempt, what="the tray menu to open")
            except AssertionError:
                if attempt == 1:
                    raise

    def a11y_roles(self):
        """(role, name) of everything the program's windows show."""
        return [(role, name) for role, name, _, _ in self.a11y.tree("Horalume")]

    def menus(self):
        """The popups showing: the menu, a list's drop-down."""
        return horlum_windows(self.d, "popup") - {self.icon_window}

    def menu_lines(self, menu):
        """The menu's position and its pixels split at its separators: groups of (top, bottom, pixel rows)
        in the window, once the menu is painted (help, About, preferences, five alarms and Exit: at least
        nine groups)."""
        d = self.d
        found = d.wait_for(lambda: self._menu_groups(menu), timeout=5, what="the menu to be painted")
        return found

    def _menu_groups(self, menu):
        d = self.d
        x, y, width, height = d.window_geometry(menu)
        raw = subprocess.run(["import", "-display", d.display, "-window", str(menu), "-depth", "8", "rgb:-"],
                             env=d.env, capture_output=True, timeout=scaled(30)).stdout
        if height < 50 or len(raw) != width * height * 3:
            return None
        rows = [raw[r * width * 3:(r + 1) * width * 3] for r in range(height)]

        def commonest(row):
            pixels = [row[i:i + 3] for i in range(0, len(row), 3)]
            colour = max(set(pixels), key=pixels.count)
            return colour, pixels.count(colour)

        # The menu's own colour fills most of its rows; a separator is a row of another colour nearly as
        # wide as the menu. The outer rows are the menu's border.
        colours = [commonest(rows[r]) for r in range(height)]
        background = max(set(c for c, _ in colours), key=[c for c, _ in colours].count)
        separators = [r for r in range(1, height - 1)
                      if colours[r][0] != background and colours[r][1] >= 0.8 * width]
        bounds = [0] + separators + [height - 1]
        groups = [(top + 1, bottom, rows[top + 1:bottom]) for top, bottom in zip(bounds, bounds[1:])
                  if bottom - top > 2]
        return ((x, y), groups) if len(groups) >= 9 else None

    def alarm_line(self, groups, alarm):
        """(top, bottom, rows) of alarm n's caption line: the upper half of the fourth group and on (help,
        About and preferences come first, one group each; then caption and switch per alarm)."""
        top, bottom, rows = groups[2 + alarm]
        half = (bottom - top) // 2
        return top, top + half, rows[:half]

    def open_dialog(self, alarm):
        """Opens the alarm dialog as a user does: the menu, then the alarm's line."""
        d = self.d
        menu = self.open_menu()
        (mx, my), groups = self.menu_lines(menu)
        top, bottom, _ = self.alarm_line(groups, alarm)
        _, _, width, _ = d.window_geometry(menu)
        d.click(mx + width // 2, my + (top + bottom) // 2)
        window = d.wait_for(lambda: next(iter(d.find_windows(name=f"^{DIALOG_TITLE}$")), None), timeout=10,
                            what="the alarm dialog")
        d.wait_for(lambda: d.active_window() == window, timeout=5, what="the alarm dialog in front")
        return Dialog(self, window)


class Dialog:
    def __init__(self, horlum, window):
        self.horlum = horlum
        self.d = horlum.d
        self.window = window

    def point(self, name, dx=None):
        left, top, width, height = CONTROLS[name]
        x, y, _, _ = self.d.window_geometry(self.window)
        return x + left + (width // 2 if dx is None else dx), y + top + height // 2

    def click(self, name, dx=None):
        self.d.click(*self.point(name, dx))

    def choose(self, name, entry):
        """Opens a list with a click, types the entry and takes it with Enter. The list finds an entry by
        what is typed within a short while; on a busy machine that may take a second try."""
        d = self.d
        for attempt in range(3):
            self.click(name)
            d.wait_for(lambda: self.horlum.menus(), timeout=5, what=f"{name}'s list to open")
            d.run(["xdotool", "type", "--delay", "30", entry])
            d.key(0, "Return")
            d.wait_for(lambda: not self.horlum.menus(), timeout=5, what=f"{name}'s list to close")
            if eventually(lambda: ("combo box", entry) in self.horlum.a11y_roles(), 2):
                return
        raise AssertionError(f"{name} does not show {entry} after three tries")

    def type_into(self, name, text):
        """A click in the field selects its whole text; typing replaces it once the field has the focus."""
        x, y = self.point(name)
        self.d.click(x, y)
        inside = lambda e: e[0] <= x < e[0] + e[2] and e[1] <= y < e[1] + e[3]  # noqa: E731
        self.d.wait_for(lambda: any(inside(e) for e in self.horlum.a11y.focus_extents("Horalume")), timeout=5,
                        what=f"{name} to have the focus ({self.horlum.a11y.focus_extents('Horalume')} at {x},{y})")
        self.d.run(["xdotool", "type", "--delay", "20", "--", text])

    def is_open(self):
        return self.window in self.d.find_windows(name=f"^{DIALOG_TITLE}$")

    def wait_closed(self, what):
        self.d.wait_for(lambda: not self.is_open(), timeout=5, what=what)
