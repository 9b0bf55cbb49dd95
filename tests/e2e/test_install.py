"""Installing: `cmake --install` into a fresh prefix puts the four programs, the chime files and the help page
into one program folder, links to the programs into bin, and the application menu entry and icon into share.
Then the entry is used as a desktop session would use it from ~/.config/autostart: its Exec line, looked up
through PATH, starts the installed Horlum through its link, which puts its icon into the tray and finds its
program folder behind the link."""

import configparser
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402

PROGRAMS = ["Horlum", "HorlumHF", "HorlumCF", "HorlumTF"]
CHIMES = ["Hrl_Full.wav", "Hrl_Qua1.wav", "Hrl_Half.wav", "Hrl_Qua2.wav"]

check = Checks()


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser


def project_version(build):
    """The version of the project() line, as CMake recorded it when it configured the build."""
    for line in (pathlib.Path(build) / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_PROJECT_VERSION:"):
            return line.split("=", 1)[1]
    return None


def main():
    build = os.environ.get("HORALUME_BUILD_DIR")
    if not build:
        print("HORALUME_BUILD_DIR is not set", file=sys.stderr)
        return 1
    work = pathlib.Path(tempfile.mkdtemp(prefix="horalume-install-"))
    # cmake --install rewrites the build folder's install manifest; a real install's list is given back.
    manifest = pathlib.Path(build) / "install_manifest.txt"
    saved_manifest = manifest.read_bytes() if manifest.exists() else None
    try:
        prefix = work / "prefix"
        r = subprocess.run(["cmake", "--install", build, "--prefix", str(prefix)], capture_output=True, text=True,
                           timeout=120)
        listed = set(manifest.read_text().split()) if manifest.exists() else set()
        if saved_manifest is None:
            manifest.unlink(missing_ok=True)
        else:
            manifest.write_bytes(saved_manifest)
        if r.returncode != 0:
            print(r.stdout, r.stderr, file=sys.stderr)
            print("FAIL: cmake --install failed (is everything built?)", file=sys.stderr)
            return 1

        folder = prefix / "lib" / "horalume"
        for program in PROGRAMS:
            path = folder / program
            check(path.is_file() and os.access(path, os.X_OK), f"{path} is an executable file")
            link = prefix / "bin" / program
            check(link.is_symlink(), f"{link} is a link")
            check(link.is_symlink() and not os.path.isabs(os.readlink(link)), f"{link} is a relative link")
            check(link.resolve() == path.resolve(), f"{link} leads to {path}")
            check(str(link) in listed and str(path) in listed, f"{program} and its link are in the install manifest")
        for chime in CHIMES:
            check((folder / chime).is_file(), f"chime {chime} is in the program folder")
        help_page = folder / "horlum.html"
        check(help_page.is_file(), "the help page is in the program folder")
        if help_page.is_file():
            text = help_page.read_text(encoding="utf-8")
            for anchor in ("Preferences", "AlarmSettings"):
                check(f'id="{anchor}"' in text, f"the help page has the anchor {anchor}")
            version = project_version(build)
            check(f"Horalume for Linux v{version}<" in text,
                  f"the help page names Horalume for Linux and the project's version {version}")
            check("@PROJECT_VERSION@" not in text, "the help page has no placeholder left")
        for language, for_linux in (("de", "Horalume für Linux"), ("fr", "Horalume pour Linux")):
            page = folder / f"horlum_{language}.html"
            text = page.read_text(encoding="utf-8") if page.is_file() else ""
            check(f'<html lang="{language}">' in text, f"the help page in {language} is in the program folder")
            for anchor in ("Preferences", "AlarmSettings"):
                check(f'id="{anchor}"' in text, f"the help page in {language} has the anchor {anchor}")
            check(f"{for_linux} v{project_version(build)}<" in text and "@PROJECT_VERSION@" not in text,
                  f"the help page in {language} names the project's version")

        entry_path = prefix / "share" / "applications" / "horalume.desktop"
        check(entry_path.is_file(), "the application menu entry is installed")
        icon = prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "horlum.svg"
        check(icon.is_file() and b"<svg" in icon.read_bytes(), "the icon is installed as an SVG")
        if not entry_path.is_file():
            raise SystemExit(1)
        entry = read_desktop_entry(entry_path)["Desktop Entry"]
        check(entry.get("Type") == "Application", "the entry is an application")
        check(entry.get("Exec") == "Horlum", "the entry runs Horlum")
        check(entry.get("Icon") == icon.stem, "the entry names the installed icon")
        check(entry.get("Name") == "Horalume", "the entry is called Horalume")

        with Desktop(wm=True) as d:
            # The session start: the entry copied into the user's autostart folder, its Exec line run with
            # the installed bin folder on PATH.
            autostart = pathlib.Path(d.env["XDG_CONFIG_HOME"]) / "autostart"
            autostart.mkdir(parents=True)
            shutil.copy(entry_path, autostart / "horalume.desktop")
            command = read_desktop_entry(autostart / "horalume.desktop")["Desktop Entry"]["Exec"].split()
            path_env = str(prefix / "bin") + os.pathsep + d.env.get("PATH", "/usr/bin:/bin")
            d.wait_for(d.tray_available, timeout=10, what="the system tray")
            horlum = d.start_command(command, env={"PATH": path_env}, name="Horlum")
            d.wait_for(lambda: d.tray_icons(), timeout=15, what="Horlum's tray icon")
            check(horlum.poll() is None, "the installed Horlum keeps running")
            exe = pathlib.Path(os.readlink(f"/proc/{horlum.pid}/exe"))
            check(exe == (folder / "Horlum").resolve(), f"the running program is the installed one ({exe})")
            check(len(d.tray_icons()) == 1, "one tray icon")
            d.screenshot("install-autostart")
            d.stop_program(horlum)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    return check.report("checks passed")


if __name__ == "__main__":
    sys.exit(main())
