"""The three desktop clocks on a desktop as their users have it: on every one of icewm's four workspaces,
showing the wallpaper around their digits without a compositor (and the desktop colour once the
wallpaper's pixmap is gone), and placed again when the primary screen changes its size; and what they ask of
a window manager themselves: sticky as well as on every workspace."""

import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE / "tools"))
from harness import Checks, Desktop  # noqa: E402
from set_root_pixmap import checker_colour  # noqa: E402

SCREEN_W, SCREEN_H = 1280, 800
SMALL_W, SMALL_H = 1024, 768
SET_ROOT_PIXMAP = HERE / "tools" / "set_root_pixmap.py"
ALL_WORKSPACES = 0xFFFFFFFF
MARGIN = 7  # pixels between the window's edge and the label: no text is ever drawn there

check = Checks()


def clock_window(d, title):
    return d.wait_for(lambda: d.find_windows(name=f"^{title}$"), timeout=15, what=f"the {title} window")[0]


def cardinal(d, window, name):
    """A CARDINAL property of a window (or of the root window for window 0), or None."""
    argv = ["xprop", "-root", name] if window == 0 else ["xprop", "-id", str(window), name]
    out = d.run(argv, check=False).stdout
    if "=" not in out:
        return None
    return int(out.split("=", 1)[1].split(",")[0].strip())


def map_state(d, window):
    for line in d.run(["xwininfo", "-id", str(window)], check=False).stdout.splitlines():
        if "Map State:" in line:
            return line.split(":", 1)[1].strip()
    return None


def window_pixels(d, window):
    """(x, y, width, height, rgb bytes) of what the window shows, x and y in root coordinates."""
    x, y, w, h = d.window_geometry(window)
    png = d.tmp / f"window-{window}.png"
    d.run(["import", "-window", str(window), str(png)], timeout=30)
    rgb = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return x, y, w, h, rgb


def margin_points(w, h):
    """Points of the window's border around the label: its top and bottom rows and its left columns."""
    for j in list(range(MARGIN)) + list(range(h - MARGIN, h)):
        for i in range(0, w, 3):
            yield i, j
    for j in range(MARGIN, h - MARGIN, 3):
        for i in range(MARGIN):
            yield i, j


def pixel(rgb, w, i, j):
    k = 3 * (j * w + i)
    return tuple(rgb[k:k + 3])


def wallpaper_mismatches(d, window, first, second, size):
    """Border pixels of the window that differ from the checker wallpaper at the same place on the root."""
    x, y, w, h, rgb = window_pixels(d, window)
    if len(rgb) != 3 * w * h:
        return [("size", len(rgb), w, h)]
    return [(i, j, pixel(rgb, w, i, j)) for i, j in margin_points(w, h)
            if pixel(rgb, w, i, j) != checker_colour(x + i, y + j, first, second, size)]


def border_colours(d, window):
    x, y, w, h, rgb = window_pixels(d, window)
    return {pixel(rgb, w, i, j) for i, j in margin_points(w, h)}


def at_bottom_right(d, window, screen_w, screen_h):
    """Where the "Bottom/Right" rule puts the window: 100 twips from the right, 450 from the bottom of the
    screen's work area (the panel left free)."""
    x, y, w, h = d.window_geometry(window)
    ax, ay, aw, ah = d.work_area((0, 0, screen_w, screen_h))
    return abs(x + w - (ax + aw - 7)) <= 1 and abs(y + h - (ay + ah - 30)) <= 1


def set_wallpaper(d, *argv):
    d.run(["/usr/bin/python3", str(SET_ROOT_PIXMAP), *argv])


with Desktop(screen=f"{SCREEN_W}x{SCREEN_H}x24") as d:
    d.write_settings("AddOns", {"TF_Position": "Bottom/Right"})
    programs = {title: d.start_program(program) for title, program in
                (("Horaface", "HorlumHF"), ("Twinface", "HorlumTF"), ("Calface", "HorlumCF"))}
    windows = {title: clock_window(d, title) for title in programs}

    # ----- every workspace ----------------------------------------------------------------------------------
    check(cardinal(d, 0, "_NET_NUMBER_OF_DESKTOPS") == 4, "icewm offers four workspaces")
    xterm, ordinary = d.start_xterm("an ordinary window")
    for title, window in windows.items():
        check(cardinal(d, window, "_NET_WM_DESKTOP") == ALL_WORKSPACES,
              f"{title} is on every workspace: _NET_WM_DESKTOP {cardinal(d, window, '_NET_WM_DESKTOP')}")
    d.run(["xdotool", "set_desktop", "2"])
    d.wait_for(lambda: cardinal(d, 0, "_NET_CURRENT_DESKTOP") == 2, timeout=5, what="the third workspace")
    # icewm hides what is not on the workspace shown; the ordinary window shows that it did switch.
    d.wait_for(lambda: map_state(d, ordinary) != "IsViewable", timeout=5,
               what="the ordinary window to be hidden on the third workspace")
    for title, window in windows.items():
        d.wait_for(lambda: map_state(d, window) == "IsViewable", timeout=5, what=f"{title} on the third workspace")
        check(map_state(d, window) == "IsViewable", f"{title} shows on the third workspace: {map_state(d, window)}")
        check(cardinal(d, window, "_NET_WM_DESKTOP") == ALL_WORKSPACES, f"{title} is still on every workspace")
    d.screenshot("addons_third_workspace")
    d.run(["xdotool", "set_desktop", "0"])
    d.wait_for(lambda: cardinal(d, 0, "_NET_CURRENT_DESKTOP") == 0, timeout=5, what="the first workspace")
    d.stop_program(xterm)  # nothing may cover the clocks whose pixels are read below

    # ----- the wallpaper around the digits, without a compositor --------------------------------------------
    grey = border_colours(d, windows["Twinface"])
    check(len(grey) == 1, f"before any wallpaper the border is one colour, the desktop's: {grey}")
    wallpaper = ("2E8B57", "DAA520", 8)
    set_wallpaper(d, "checker", *map(str, wallpaper))
    for title, window in windows.items():
        d.wait_for(lambda: not wallpaper_mismatches(d, window, *wallpaper), timeout=10,
                   what=f"{title} to show the wallpaper around its text")
        check(not wallpaper_mismatches(d, window, *wallpaper), f"{title} shows the wallpaper under it")
        check(not (border_colours(d, window) & grey), f"{title}: no desktop grey left around the text")
    d.screenshot("addons_on_wallpaper")

    # A new wallpaper is followed.
    wallpaper = ("8B0000", "F0F8FF", 16)
    set_wallpaper(d, "checker", *map(str, wallpaper))
    d.wait_for(lambda: not wallpaper_mismatches(d, windows["Twinface"], *wallpaper), timeout=10,
               what="Twinface to show the new wallpaper")
    check(not wallpaper_mismatches(d, windows["Twinface"], *wallpaper), "Twinface follows a new wallpaper")

    # ----- the primary screen changes its size ---------------------------------------------------------------
    # Xvfb cannot switch to another mode, so the smaller screen is a RandR monitor over the top-left part
    # of the framebuffer, as a desktop sees it when the monitors change.
    tf = windows["Twinface"]
    check(at_bottom_right(d, tf, SCREEN_W, SCREEN_H), f"Twinface at the bottom right: {d.window_geometry(tf)}")
    d.run(["xrandr", "--setmonitor", "smaller", f"{SMALL_W}/270x{SMALL_H}/200+0+0", "screen"])
    d.wait_for(lambda: at_bottom_right(d, tf, SMALL_W, SMALL_H), timeout=10,
               what="Twinface at the bottom right of the smaller screen")
    check(at_bottom_right(d, tf, SMALL_W, SMALL_H),
          f"Twinface placed again at the bottom right of {SMALL_W}x{SMALL_H}: {d.window_geometry(tf)}")
    d.wait_for(lambda: not wallpaper_mismatches(d, tf, *wallpaper), timeout=10,
               what="Twinface to show the wallpaper at its new place")
    check(not wallpaper_mismatches(d, tf, *wallpaper), "moved, Twinface shows the wallpaper under its new place")
    d.screenshot("addons_smaller_screen")
    d.run(["xrandr", "--delmonitor", "smaller"])
    d.wait_for(lambda: at_bottom_right(d, tf, SCREEN_W, SCREEN_H), timeout=10,
               what="Twinface back at the bottom right of the whole screen")
    check(at_bottom_right(d, tf, SCREEN_W, SCREEN_H), f"Twinface back at the bottom right: {d.window_geometry(tf)}")

    # ----- a wallpaper whose pixmap is gone: the desktop colour, and the clocks go on -------------------------
    set_wallpaper(d, "dangling")
    d.wait_for(lambda: border_colours(d, tf) == grey, timeout=10,
               what="Twinface to fall back to the desktop colour")
    check(border_colours(d, tf) == grey, "a freed wallpaper leaves the desktop colour")
    for title, popen in programs.items():
        check(popen.poll() is None, f"{title} still runs after its wallpaper was freed")
        check(d.program_output(popen) == "", f"{title} said nothing: {d.program_output(popen)!r}")


# ----- what the clocks ask for themselves ---------------------------------------------------------------------
# Window managers with scrolling viewports keep a window in view by its sticky state alone; icewm goes by
# _NET_WM_DESKTOP and adds the state itself. Without a window manager the properties stay as the clocks
# set them.
with Desktop(wm=False) as d:
    for title, program in (("Horaface", "HorlumHF"), ("Twinface", "HorlumTF"), ("Calface", "HorlumCF")):
        d.start_program(program)
        window = clock_window(d, title)
        state = d.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False).stdout
        check("_NET_WM_STATE_STICKY" in state, f"{title} asks to be sticky: {state.strip()}")
        check(cardinal(d, window, "_NET_WM_DESKTOP") == ALL_WORKSPACES,
              f"{title} asks for every workspace: _NET_WM_DESKTOP {cardinal(d, window, '_NET_WM_DESKTOP')}")

check.finish()
