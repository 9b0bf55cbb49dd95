"""The three desktop clocks on a real X server with a window manager: default places side by side, the
popup menu, a position chosen and kept across a restart, one instance only, and the see-through window
where a compositing manager runs."""

import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop, scaled  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
TWIPS = 15.0

check = Checks()


def near(actual, expected, slack=1):
    return abs(actual - expected) <= slack


# Owns the compositing-manager selection of screen 0 like a compositor does, and holds it until killed.
FAKE_COMPOSITOR = r"""
import ctypes, ctypes.util, time
x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
atom = x.XInternAtom(d, b"_NET_WM_CM_S0", 0)
x.XSetSelectionOwner(d, atom, w, 0)
x.XSync(d, 0)
print("owned" if x.XGetSelectionOwner(d, atom) == w else "not owned", flush=True)
while True:
    time.sleep(1)
"""


def clock_window(d, title):
    found = d.wait_for(lambda: d.find_windows(name=f"^{title}$"), timeout=15, what=f"the {title} window")
    return found[0]


def window_state(d, window):
    return d.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False).stdout


def pixels(d, window):
    """The window's content as raw RGB bytes."""
    png = d.tmp / f"window-{window}.png"
    d.run(["import", "-window", str(window), str(png)], timeout=30)
    return d.run(["convert", str(png), "-depth", "8", "rgb:-"], check=False).stdout


def colour_count(d, window):
    png = d.tmp / f"colours-{window}.png"
    d.run(["import", "-window", str(window), str(png)], timeout=30)
    return int(d.run(["identify", "-format", "%k", str(png)]).stdout.strip() or 0)


def depth(d, window):
    for line in d.run(["xwininfo", "-id", str(window)]).stdout.splitlines():
        if line.strip().startswith("Depth:"):
            return int(line.split(":")[1])
    return 0


ITEM_HEIGHT = 22  # a menu item's height in pixels with the default style and font


def cancel_dialog(d, title):
    """Waits for a dialog, gives it the focus and cancels it with Escape. The key goes to the focused window
    rather than to the dialog by id: the press closes the dialog, and a release sent to a window that is
    gone would be an X error."""
    dialog = d.wait_for(lambda: d.find_windows(name=f"^{title}$"), timeout=10, what=f'the dialog "{title}"')[0]
    d.wait_for(lambda: "Normal" in d.run(["xprop", "-id", str(dialog), "WM_STATE"], check=False).stdout,
               timeout=5, what=f'the window manager to manage the dialog "{title}"')
    try:
        d.activate(dialog)
    except AssertionError:
        pass  # a modal dialog usually has the focus already
    d.key(0, ["Escape"])
    d.wait_for(lambda: not d.find_windows(name=f"^{title}$"), timeout=5, what=f'the dialog "{title}" to close')


def open_menu(d, wm_class, x, y):
    """Right-clicks at x, y and returns the popup menu's window and geometry."""
    before = set(d.find_windows(wm_class=wm_class))
    d.click(x, y, button=3)
    menu = d.wait_for(lambda: set(d.find_windows(wm_class=wm_class)) - before, timeout=5,
                      what="the popup menu to open at the pointer")
    window = next(iter(menu))
    time.sleep(0.2)  # the menu takes keys and clicks once it has grabbed the pointer
    return window, d.window_geometry(window)


with Desktop(screen=f"{SCREEN_W}x{SCREEN_H}x24") as d:
    # The main program's formats as a hand edit left them: not numbers. The clocks start with the defaults.
    d.write_settings("Settings", {"FormDate": "abc", "FormTime": "two", "FormTimeAddSec": "", "FormTimeAddDes": "x"})
    programs = {title: d.start_program(program) for title, program in
                (("Horaface", "HorlumHF"), ("Twinface", "HorlumTF"), ("Calface", "HorlumCF"))}
    windows = {title: clock_window(d, title) for title in programs}

    # ----- default places: time left, date and time centred, date right, all at mid-height ---------------
    geometry = {title: d.window_geometry(w) for title, w in windows.items()}
    # The positions apply within the work area: the screen without icewm's task bar.
    AREA_X, AREA_Y, AREA_W, AREA_H = d.work_area((0, 0, SCREEN_W, SCREEN_H))
    for title, (x, y, w, h) in geometry.items():
        check(near(y, AREA_Y + round((AREA_H * TWIPS / 2 - h * TWIPS / 2) / TWIPS)),
              f"{title} at mid-height: y={y}, h={h}")
        state = window_state(d, windows[title])
        check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"{title} has no taskbar button: {state.strip()}")
        check("_NET_WM_STATE_ABOVE" not in state and "_NET_WM_STATE_BELOW" not in state,
              f"{title} is stacked like any window: {state.strip()}")
        check(d.program_output(programs[title]) == "", f"{title} starts silently: {d.program_output(programs[title])!r}")
    x, y, w, h = geometry["Horaface"]
    check(near(x, AREA_X + 7), f"Horaface at the left margin: x={x}")
    x, y, w, h = geometry["Twinface"]
    check(near(x + w / 2, AREA_X + AREA_W / 2, 1.5), f"Twinface centred: x={x}, w={w}")
    x, y, w, h = geometry["Calface"]
    check(near(x + w, AREA_X + AREA_W - 7), f"Calface at the right margin: x={x}, w={w}")
    # Side by side, not over each other.
    hx, _, hw, _ = geometry["Horaface"]
    tx, _, tw, _ = geometry["Twinface"]
    cx, _, cw, _ = geometry["Calface"]
    check(hx + hw <= tx and tx + tw <= cx, f"the three clocks do not overlap: {geometry}")
    # Not see-through here (no compositing manager): painted in the desktop colour, text on it.
    check(depth(d, windows["Twinface"]) == 24, "without a compositing manager the window is opaque")
    check(colour_count(d, windows["Twinface"]) >= 2, "Twinface shows text on its background")
    d.screenshot("addons_side_by_side")

    # The clocks tick: the time-showing windows change within two seconds, the date alone does not.
    day = time.strftime("%Y-%m-%d")
    before = {title: pixels(d, windows[title]) for title in ("Horaface", "Twinface", "Calface")}
    for title in ("Horaface", "Twinface"):
        check(d.reached(lambda: pixels(d, windows[title]) != before[title], timeout=3,
                        what=f"{title} to show the next second"), f"{title} ticks")
    # A second tick of the time clocks: more than a second has passed since `before`.
    ticked = pixels(d, windows["Twinface"])
    check(d.reached(lambda: pixels(d, windows["Twinface"]) != ticked, timeout=3,
                    what="Twinface to show the second after"), "Twinface ticks again")
    # The date clock shows the same pixels, unless the day itself changed meanwhile.
    check(pixels(d, windows["Calface"]) == before["Calface"] or time.strftime("%Y-%m-%d") != day,
          "Calface, the date alone, is the same after the seconds turned")

    # ----- the popup menu and a position, chosen with the mouse ----------------------------------------------
    tw_window = windows["Twinface"]
    x, y, w, h = d.window_geometry(tw_window)
    menu, (mx, my, mw, mh) = open_menu(d, "HorlumTF", x + 20, y + h // 2)
    check(near(mx, x + 20, 3) and near(my, y + h // 2, 3), f"the menu opens at the mouse: {mx},{my}")
    # "&Position" is the item above "Time &zone...", the separator and "&Exit"; resting on it opens the submenu.
    shown = set(d.find_windows(wm_class="HorlumTF"))
    d.move_pointer(mx + mw // 3, my + mh - 2 * ITEM_HEIGHT - ITEM_HEIGHT // 2 - 2)
    submenu = d.wait_for(lambda: set(d.find_windows(wm_class="HorlumTF")) - shown, timeout=5,
                         what="the position submenu")
    sx, sy, sw, sh = d.window_geometry(next(iter(submenu)))
    d.screenshot("addons_popup_menu")
    d.click(sx + sw // 2, sy + sh * 2.5 / 9)  # the third of nine positions, "Top/Right"
    d.wait_for(lambda: d.read_setting("AddOns", "TF_Position") == "Top/Right", timeout=5,
               what='"TF_Position" to become "Top/Right"')
    check(d.read_setting("AddOns", "TF_Position") == "Top/Right", "Top/Right written")

    def at_top_right():
        gx, gy, gw, gh = d.window_geometry(tw_window)
        return near(gy, AREA_Y + 23) and near(gx + gw, AREA_X + AREA_W - 7)
    d.wait_for(at_top_right, timeout=5, what="Twinface at the top right margin")
    check(at_top_right(), f"Twinface moved to the top right: {d.window_geometry(tw_window)}")
    check("_NET_WM_STATE_SKIP_TASKBAR" in window_state(d, tw_window),
          "shown again after the move, still without a taskbar button")
    d.wait_for(lambda: d.find_windows(wm_class="HorlumTF") == [tw_window], timeout=5,
               what="the menu to close")
    check(d.find_windows(wm_class="HorlumTF") == [tw_window], "the menu closed; one Twinface window")
    # The other keys are the menu's to write: nothing else has been written.
    check(d.read_setting("AddOns", "TF_FontName") is None, "choosing a position writes only the position")

    # ----- the font and colour dialogs, cancelled: the keys are written from the label -------------------
    x, y, w, h = d.window_geometry(tw_window)
    open_menu(d, "HorlumTF", x + 20, y + h // 2)
    d.key(0, ["f"])  # "Change &Font"
    cancel_dialog(d, "Select Font")
    def font_keys():
        return [d.read_setting("AddOns", f"TF_Font{k}") for k in ("Name", "Size", "Bold", "Italic")]
    d.wait_for(lambda: None not in font_keys(), timeout=5, what="the font keys after a cancelled font dialog")
    check(font_keys() == ["Verdana", "36", "True", "False"],
          f"a cancelled font dialog writes the label's font: {font_keys()}")
    d.wait_for(at_top_right, timeout=15, what="Twinface placed again after the font dialog")
    check(d.wait_for(lambda: d.find_windows(name="^Twinface$"), timeout=15, what="Twinface shown again"),
          "Twinface shown again after the font dialog")

    open_menu(d, "HorlumTF", x + 20, y + h // 2)
    d.key(0, ["c"])  # "Change Font-&Color"
    cancel_dialog(d, "Select Color")
    d.wait_for(lambda: d.read_setting("AddOns", "TF_FontColor") is not None, timeout=5,
               what="the colour key after a cancelled colour dialog")
    check(d.read_setting("AddOns", "TF_FontColor") == "-2147483635",
          f"a cancelled colour dialog writes the highlight reference: {d.read_setting('AddOns', 'TF_FontColor')}")

    # ----- About: the add-on's own box, and the program icon ------------------------------------------------
    icon = d.run(["xprop", "-id", str(tw_window), "_NET_WM_ICON"], check=False).stdout
    check("_NET_WM_ICON(CARDINAL)" in icon, "the clock window carries the program icon")
    open_menu(d, "HorlumTF", x + 20, y + h // 2)
    d.key(0, ["a"])  # "&About Twinface..."
    about = d.wait_for(lambda: d.find_windows(name="^About Twinface$"), timeout=10, what="the About box")[0]
    d.reached(lambda: d.active_window() == about, timeout=5, what="the About box in front")  # for the picture
    d.screenshot("addons_about")
    check(d.find_windows(name="^Twinface$") == [tw_window], "the clock stays as it is while About is open")
    cancel_dialog(d, "About Twinface")

    # ----- restart: the position is kept -------------------------------------------------------------------
    code = d.stop_program(programs["Twinface"])
    check(code == 0, f"Twinface ends cleanly on SIGTERM (exit {code})")
    d.wait_for(lambda: not d.find_windows(name="^Twinface$"), timeout=5, what="Twinface to go")
    programs["Twinface"] = d.start_program("HorlumTF")
    tw_window = clock_window(d, "Twinface")
    d.wait_for(at_top_right, timeout=5, what="Twinface back at the top right after a restart")
    check(at_top_right(), f"Twinface comes back at the top right: {d.window_geometry(tw_window)}")

    # ----- a second start leaves one instance -------------------------------------------------------------
    for title, program in (("Twinface", "HorlumTF"), ("Calface", "HorlumCF")):
        second = d.start_program(program)
        try:
            code = second.wait(timeout=scaled(10))
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"a second {program} ends at once with exit 0 (got {code})")
        check(d.program_output(second) == "", f"a second {program} ends silently: {d.program_output(second)!r}")
        check(len(d.find_windows(name=f"^{title}$")) == 1, f"one {title} window")
        check(programs[title].poll() is None, f"the first {program} still runs")

    # ----- Exit, chosen with the right button, ends the program ------------------------------------------
    x, y, w, h = d.window_geometry(windows["Calface"])
    _, (mx, my, mw, mh) = open_menu(d, "HorlumCF", x + 20, y + h // 2)
    d.click(mx + mw // 3, my + mh - ITEM_HEIGHT // 2 - 1, button=3)  # "&Exit", the last item
    try:
        code = programs["Calface"].wait(timeout=scaled(10))
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, f"Exit ends Calface (exit {code})")

    # ----- with a compositing manager the window is see-through -------------------------------------------
    d.stop_program(programs["Horaface"])
    d.wait_for(lambda: not d.find_windows(name="^Horaface$"), timeout=5, what="Horaface to go")
    owner = d.start_command(["/usr/bin/python3", "-c", FAKE_COMPOSITOR], name="fake-compositor")
    d.wait_for(lambda: "owned" in d.program_output(owner), timeout=10, what="the compositing selection to be owned")
    check(d.program_output(owner).startswith("owned"), "the compositing selection is owned")
    programs["Horaface"] = d.start_program("HorlumHF")
    hf_window = clock_window(d, "Horaface")
    check(depth(d, hf_window) == 32, f"with a compositing manager the window has an alpha channel "
                                     f"(depth {depth(d, hf_window)})")
    d.stop_program(owner)

check.finish()
