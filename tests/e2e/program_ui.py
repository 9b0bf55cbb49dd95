"""What the end-to-end tests know of Horalume's programs, kept in one place: the settings of a clock that
shows the time alone, the clock text a stamped title ends with, the tray tips, the alarm popup's title,
and how to find the programs' windows and message boxes."""

import re

# Settings of a title clock that shows the time with seconds and nothing else.
TIME_ONLY = {"DateTime": "2", "FormTime": "2", "FormTimeAddSec": "1", "FormTimeAddDes": "0"}
# The clock text the title clock appends to a stamped title (TIME_ONLY): three blanks and HH:MM:SS.
CLOCK = r"   \d\d:\d\d:\d\d"
# A title that ends stamped, for re.search.
STAMPED = CLOCK + "$"
RUNNING_TIP = "Horalume - LeftClick: Stop / RightClick: Menu"
STOPPED_TIP = "Horalume - LeftClick: Run / RightClick: Menu"
POPUP_TITLE = "Horalume Alarm"
# The title of the programs' message boxes.
MESSAGE_TITLE = "Horalume"


def measured(text):
    """A measurement worth seeing in the log of a passing test too."""
    print("measured:", text, flush=True)


def is_stamped(title):
    return re.search(STAMPED, title or "") is not None


def program_windows(d, popen):
    """The mapped windows of the process `popen`."""
    r = d.run(["xdotool", "search", "--onlyvisible", "--pid", str(popen.pid)], check=False)
    return {int(w) for w in r.stdout.split()}


def class_windows(d):
    """The mapped windows of class "Horalume": those of every program of the suite."""
    return set(d.find_windows(wm_class="Horalume"))


def is_dialog(d, window):
    types = d.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], check=False).stdout
    return "_NET_WM_WINDOW_TYPE_DIALOG" in types


def message_boxes(d, horlum=None, title=MESSAGE_TITLE, besides=()):
    """The programs' message boxes: their dialogs titled `title`, those of the process `horlum` or, without
    it, of every program of the suite; windows in `besides` left out."""
    windows = program_windows(d, horlum) if horlum is not None else class_windows(d)
    return sorted(w for w in windows - set(besides) if d.title(w) == title and is_dialog(d, w))
