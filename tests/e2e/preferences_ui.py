"""Driving Horlum's preferences dialog as a user does: the tray menu opens it, controls are clicked where
they sit. Shared by the end-to-end tests that go through the preferences."""

PREFERENCES = "^Horalume - Preferences$"

# Where the controls sit in the dialog, in twips from its client area's top-left corner: the point a user
# clicks (an option's or check box's mark, a button's middle, a text box's middle).
CONTROLS = {
    "DateTime1": (90 + 90 + 120 + 120, 60 + 270 + 270 + 127),
    "DateTime2": (90 + 90 + 1710 + 120, 60 + 270 + 270 + 127),
    "SecClockChecked": (3660 + 120 + 120, 60 + 270 + 127),
    "WeekChecked": (3660 + 120 + 120, 60 + 2130 + 127),
    "ClassCheckButton": (90 + 120 + 780, 4830 + 270 + 165),
    "DisWinText01": (90 + 1725 + 510, 4830 + 270 + 150),
    "DisWinText02": (90 + 1725 + 1050 + 510, 4830 + 270 + 150),
    "PersStringsButton": (90 + 1350, 6060 + 180),
    "OKButton": (4860 + 540, 6060 + 180),
    "CancelButton": (6090 + 540, 6060 + 180),
}


def click_control(d, dialog, name):
    x, y, _, _ = d.window_geometry(dialog)
    tx, ty = CONTROLS[name]
    d.click(x + tx / 15, y + ty / 15)


def horlum_windows(d, horlum):
    r = d.run(["xdotool", "search", "--onlyvisible", "--pid", str(horlum.pid)], check=False)
    return {int(w) for w in r.stdout.split()}


def open_preferences(d, horlum, icon):
    """Right click on the tray icon, then the menu's "&Preferences..." by its mnemonic."""
    _, ix, iy, iw, ih = icon
    before = horlum_windows(d, horlum)
    for attempt in range(2):  # a click that arrives while icewm still starts up the tray may be lost
        d.click(ix + iw // 2, iy + ih // 2, button=3)
        try:
            d.wait_for(lambda: horlum_windows(d, horlum) - before, timeout=3 + 2 * attempt, what="the tray menu")
            break
        except AssertionError:
            if attempt == 1:
                raise
    d.key(0, "p")
    dialog = d.wait_for(lambda: d.find_windows(name=PREFERENCES), timeout=5, what="the preferences")[0]
    d.wait_for(lambda: d.active_window() == dialog, timeout=5, what="the preferences in front")
    return dialog


def close_preferences(d, dialog, button):
    click_control(d, dialog, button)
    d.wait_for(lambda: not d.find_windows(name=PREFERENCES), timeout=5, what=f"{button} to close the preferences")
