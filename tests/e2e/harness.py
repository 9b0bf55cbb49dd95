"""What an end-to-end test takes from the harness, in one import:

    from harness import Checks, Desktop
    check = Checks()
    with Desktop(wm=True, pulse=False, logind=False) as d:
        popen = d.start_program("Horlum")
        check(d.reached(lambda: ..., 5, what="..."), "...")
    check.finish()

The parts live in modules of their own: desktop.py (the desktop and its servers), processes.py,
x11_windows.py and xlib.py (X11), settings_files.py (the INI files), sound.py, dbus_standins.py (logind,
notifications and the buses), timing.py (every wait and limit, scaled) and checks.py. What the tests know
of the programs themselves (their settings for a plain clock, their windows and message boxes) is in
program_ui.py.
"""

from checks import Checks  # noqa: F401
from dbus_standins import SYSTEM_PYTHON  # noqa: F401
from desktop import Desktop  # noqa: F401
from processes import LineTool  # noqa: F401
from timing import TIME_SCALE, eventually, holds_for, scaled, wait_until, within  # noqa: F401
