"""Driving Horlum's preferences dialog as a user does: the tray menu opens it, controls are clicked where
they sit. Shared by the end-to-end tests that go through the preferences."""

PREFERENCES = "^Horalume - Preferences$"

# Where the controls sit in the dialog at the desktop's default font (9-point Sans), in pixels from its client
# area's top-left corner: the point a user clicks (an option's or check box's mark, a button's middle, a text
# box's middle). The design's twips are the least layout; this font makes the dialog a little larger.
CONTROLS = {
    "DateTime1": (28, 54),
    "DateTime2": (140, 54),
    "SecClockChecked": (273, 34),
    "WeekChecked": (273, 200),
    "ClassCheckButton": (68, 428),
    "DisWinText01": (159, 427),
    "DisWinText02": (229, 427),
    "PersStringsButton": (96, 496),
    "OKButton": (373, 496),
    "CancelButton": (457, 496),
}


def click_control(d, dialog, name):
    x, y, _, _ = d.window_geometry(dialog)
    tx, ty = CONTROLS[name]
    d.click(x + tx, y + ty)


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
