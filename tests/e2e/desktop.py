"""A private desktop for end-to-end tests: Xvfb, icewm with its system tray, and on request a PulseAudio
server with one null sink and a private D-Bus system bus carrying a mock of systemd-logind.

Everything lives in a fresh temporary folder and every process is started here, in its own process group,
and stopped by its process id: a test never touches a display, sound server or bus it did not start, nor
the user's settings.

    from harness import Desktop
    with Desktop(wm=True, pulse=False, logind=False) as d:
        popen = d.start_program("Horlum")
        ...

Desktop is made of parts, each with one job: its processes (processes.py), its X11 windows
(x11_windows.py), the programs' settings files (settings_files.py), its sound server (sound.py) and its
buses with their stand-ins (dbus_standins.py). Standard library only; the X11, PulseAudio and D-Bus
command-line tools of Debian do the talking.
"""

import os
import pathlib
import pwd
import shutil
import tempfile

from dbus_standins import BusStandIns
from processes import ProcessHost
from settings_files import SettingsFiles
from sound import SoundAccess
from timing import wait_until
from x11_windows import WindowsAccess
from xlib import XDisplay

SCREEN = "1280x800x24"

# icewm settings for tests: the taskbar with its system tray, and nothing that moves or ticks by itself
# (no clock, no load meters), so screenshots only show what the test put there. Titles fall back to a CJK
# font for characters DejaVu lacks.
ICEWM_PREFERENCES = """\
ShowTaskBar=1
TaskBarEnableSystemTray=1
TaskBarShowTray=1
TaskBarShowClock=0
TaskBarShowCPUStatus=0
TaskBarShowMEMStatus=0
TaskBarShowNetStatus=0
TaskBarShowMailboxStatus=0
TaskBarShowAPMStatus=0
ShowAddressBar=0
ShowPopupsAbovePointer=0
TitleFontNameXft="DejaVu Sans:size=12,WenQuanYi Micro Hei:size=12"
NormalTaskBarFontNameXft="DejaVu Sans:size=12,WenQuanYi Micro Hei:size=12"
ActiveTaskBarFontNameXft="DejaVu Sans:size=12:bold,WenQuanYi Micro Hei:size=12:bold"
"""


class Desktop(ProcessHost, WindowsAccess, SettingsFiles, SoundAccess, BusStandIns):
    def __init__(self, wm=True, pulse=False, logind=False, env=None, screen=SCREEN, tray=True, user=None,
                 monitors=()):
        """tray: icewm's task bar with its system tray; False: a desktop with no tray at all.
        user: the name of an unprivileged account that runs the programs (start_program, start_command),
        for tests where file permissions matter: root ignores them. The temporary home, config and runtime
        folders then belong to that account.
        monitors: (name, x, y, w, h) of RandR monitors made over parts of the screen before the window
        manager starts, as a desktop of several monitors has them; the first shows the screen's output and
        is the primary one."""
        self.wm = wm
        self.tray = tray
        self.user = pwd.getpwnam(user) if user else None
        self.pulse = pulse
        self.logind = logind
        self.screen = screen
        self.initial_monitors = list(monitors)
        self._extra_env = dict(env or {})
        self._processes = []  # (name, Popen), in start order
        self._outputs = {}    # pid -> (stdout path, stderr path)
        self._counter = 0
        self._x = None
        self.tmp = None
        self.display = None
        self.env = {}
        self.pulse_socket = None
        self.system_bus_address = None
        program_dir = os.environ.get("HORALUME_PROGRAM_DIR")
        self.program_dir = pathlib.Path(program_dir) if program_dir else None

    # ----- life cycle -------------------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _start(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="horalume-e2e-"))
        for sub in ("home", "config", "runtime", "logs", "icewm"):
            (self.tmp / sub).mkdir()
        os.chmod(self.tmp / "runtime", 0o700)
        if self.user:
            os.chmod(self.tmp, 0o711)
            self.give_to_user(self.tmp / "home", self.tmp / "config", self.tmp / "runtime")
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM",
                              "SESSION_MANAGER", "XDG_SESSION_ID", "PULSE_SERVER", "PULSE_RUNTIME_PATH",
                              "DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS")}
        env.update({
            "HOME": str(self.tmp / "home"),
            "XDG_CONFIG_HOME": str(self.tmp / "config"),
            "XDG_RUNTIME_DIR": str(self.tmp / "runtime"),
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
            # Buses and sound servers that do not exist: nothing reaches the user's, and libdbus does not
            # autolaunch a session bus of its own for the X display.
            "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.tmp / 'no-session-bus'}",
            "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={self.tmp / 'no-system-bus'}",
            "PULSE_SERVER": f"unix:{self.tmp / 'no-pulse'}",
            "NO_AT_BRIDGE": "1",
        })
        env.update(self._extra_env)
        self.env = env
        self._start_display()
        if self.pulse:
            self._start_pulse()
        if self.logind:
            self._start_logind()

    def _start_display(self):
        """The X server and window manager; a desktop of another kind starts its own here."""
        self._start_xvfb()
        if self.initial_monitors:
            self._make_monitors()
        if self.wm:
            self._start_icewm()

    def _make_monitors(self):
        # The server takes monitors only once a client has asked for its outputs.
        self._run(["xrandr", "--query"])
        for i, (name, x, y, w, h) in enumerate(self.initial_monitors):
            self.set_monitor(name, x, y, w, h, output="screen" if i == 0 else "none")
        self._run(["xrandr", "--output", "screen", "--primary"])

    def _stop(self):
        for name, popen in reversed(self._processes):
            self._stop_process(popen)
        self._processes.clear()
        self._x = None
        if self.tmp is not None and not os.environ.get("HORALUME_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)


    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            popen = self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = self._read_first_line(popen, "Xvfb", read_end, "report its display number")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        self._x = XDisplay(self.display)

    def _start_icewm(self):
        privcfg = self.tmp / "icewm"
        preferences = ICEWM_PREFERENCES if self.tray else ICEWM_PREFERENCES.replace("ShowTaskBar=1", "ShowTaskBar=0")
        (privcfg / "preferences").write_text(preferences)
        (privcfg / "theme").write_text('Theme="default/default.theme"\n')
        env = dict(self.env, ICEWM_PRIVCFG=str(privcfg))
        popen = self._spawn("icewm", ["icewm", "--replace"], env=env)

        def ready():
            self._fail_if_dead(popen, "icewm")
            return (self._root_property_window("_NET_SUPPORTING_WM_CHECK")
                    and (self._x.selection_owner("_NET_SYSTEM_TRAY_S0") != 0) == self.tray)
        wait_until(ready, timeout=20, what="icewm to manage the screen" + (" and own the system tray" if self.tray
                                                                                else " with no system tray"))

    def add_tray(self):
        """Brings a system tray to a desktop that had none: icewm replaced by one with its task bar."""
        self.tray = True
        self._start_icewm()
