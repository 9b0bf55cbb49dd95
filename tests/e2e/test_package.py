"""The Debian package: CPack builds build/package/horalume_<version>_amd64.deb, lintian finds no error in it,
its desktop entries and AppStream file validate, and no file in it names the build or source folder. Then a
throw-away Debian 12 (bookworm, minbase) installs it with apt-get, as a user would; the installed Horlum,
started there on this test's Xvfb with icewm, stamps an xterm and the installed HorlumTF shows its window.
`apt-get remove --purge horalume` must leave no file of the package behind.

The Debian root is made once with debootstrap and kept as a tarball in /var/cache/horalume-test (made again
when missing); the packages it downloads are kept there too. Every command inside the root runs in its own
mount and process namespace, so nothing is mounted on this machine and nothing is left running. Needs root;
exits 77 (skipped) without it."""

import fcntl
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from harness import Checks, Desktop  # noqa: E402

CACHE = pathlib.Path(os.environ.get("HORALUME_PACKAGE_TEST_CACHE", "/var/cache/horalume-test"))
# A new name when what goes into the root changes, so an older cached root is not used.
ROOT_TARBALL = "bookworm-minbase-1.tar.zst"
MIRROR = "http://deb.debian.org/debian"
SOURCES = (f"deb {MIRROR} bookworm main\n"
           f"deb {MIRROR} bookworm-updates main\n"
           "deb http://deb.debian.org/debian-security bookworm-security main\n")
PROGRAMS = ["Horlum", "HorlumHF", "HorlumCF", "HorlumTF"]

check = Checks()


def log(text):
    print(f"[{time.strftime('%H:%M:%S')}] {text}", flush=True)


def run(argv, timeout=600, **kwargs):
    return subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=timeout,
                          stdin=subprocess.DEVNULL, **kwargs)


def must(argv, what, timeout=600, **kwargs):
    r = run(argv, timeout=timeout, **kwargs)
    if r.returncode != 0:
        print(r.stdout[-4000:], r.stderr[-4000:], file=sys.stderr)
        raise SystemExit(f"FAIL: {what} ({r.returncode})")
    return r


def in_root(root, command):
    """The argv that runs the shell `command` inside `root`: its own mounts (proc, /dev and the package
    cache) and its own processes, all gone when the command ends."""
    archives = CACHE / "archives"
    setup = (f"mount -t proc proc {root}/proc && mount --rbind /dev {root}/dev && "
             f"mount --bind {archives} {root}/var/cache/apt/archives && "
             f"exec chroot {root} /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "
             f"LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \"$@\"")
    return ["unshare", "--mount", "--propagation", "private", "--pid", "--fork", "--kill-child",
            "sh", "-c", setup, "in-root", "sh", "-c", command]


def root_tarball(work):
    """The cached Debian root, made with debootstrap when missing (one maker at a time)."""
    tarball = CACHE / ROOT_TARBALL
    (CACHE / "archives" / "partial").mkdir(parents=True, exist_ok=True)
    with open(CACHE / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if tarball.exists():
            return tarball
        started = time.monotonic()
        fresh = work / "debootstrap"
        log("no cached Debian root: making one with debootstrap (a few minutes)")
        must(["debootstrap", "--variant=minbase", f"--cache-dir={CACHE / 'archives'}", "bookworm", fresh, MIRROR],
             "debootstrap of bookworm", timeout=1800)
        (fresh / "etc/apt/sources.list").write_text(SOURCES)
        must(in_root(fresh, "apt-get update -q"), "apt-get update in the new root", timeout=600)
        partial = tarball.with_suffix(".partial")
        must(["tar", "--zstd", "-C", fresh, "-cf", partial, "."], "packing the root", timeout=600)
        partial.rename(tarball)
        shutil.rmtree(fresh, ignore_errors=True)
        log(f"cached the root as {tarball} in {time.monotonic() - started:.0f} s")
        return tarball


def build_package(build):
    version = None
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if line.startswith("CMAKE_PROJECT_VERSION:"):
            version = line.split("=", 1)[1]
    deb = build / "package" / f"horalume_{version}_amd64.deb"
    deb.unlink(missing_ok=True)
    must(["cpack", "--config", build / "CPackConfig.cmake"], "cpack", timeout=600, cwd=build)
    check(deb.is_file(), f"cpack wrote {deb}")
    if not deb.is_file():
        raise SystemExit(check.report())
    return deb, version


def inspect_package(deb, version, build, work):
    fields = must(["dpkg-deb", "--field", deb], "dpkg-deb --field").stdout
    log("control fields:\n" + fields)
    check(re.search(rf"^Version: {re.escape(version)}$", fields, re.M), "the package has the project's version")
    depends = re.search(r"^Depends: (.*)$", fields, re.M)
    check(depends and "libqt6widgets6" in depends.group(1) and "libxcb1" in depends.group(1),
          "Depends come from the libraries the programs link")
    check(re.search(r"^Recommends: .*xdg-utils", fields, re.M), "xdg-utils is recommended (the desktop's opener)")

    lint = run(["lintian", "--tag-display-limit", "0", deb], timeout=600)
    log("lintian:\n" + (lint.stdout + lint.stderr).strip())
    errors = [line for line in lint.stdout.splitlines() if line.startswith("E:")]
    check(lint.returncode == 0 and not errors, "lintian reports no errors")

    tree = work / "contents"
    must(["dpkg-deb", "-x", deb, tree], "dpkg-deb -x")
    usr = tree / "usr"
    for program in PROGRAMS:
        link = usr / "bin" / program
        check(link.is_symlink() and os.readlink(link) == f"../lib/horalume/{program}",
              f"/usr/bin/{program} leads into /usr/lib/horalume")
        check((usr / "share/man/man1" / f"{program}.1.gz").is_file(), f"{program} has a manual page")
    for name, icon in (("horalume", "horlum"), ("horlumhf", "horlumhf"), ("horlumcf", "horlumcf"),
                       ("horlumtf", "horlumtf")):
        entry = usr / "share/applications" / f"{name}.desktop"
        r = run(["desktop-file-validate", entry])
        check(entry.is_file() and r.returncode == 0 and not r.stdout.strip(),
              f"{entry.name} is installed and valid {r.stdout.strip()}")
        check(entry.is_file() and f"\nIcon={icon}\n" in entry.read_text(), f"{entry.name} names the icon {icon}")
        for size in ("16x16", "48x48", "128x128"):
            check((usr / f"share/icons/hicolor/{size}/apps/{icon}.png").is_file(), f"{icon} has a {size} icon")
        check((usr / f"share/icons/hicolor/scalable/apps/{icon}.svg").is_file(), f"{icon} has a scalable icon")
    metainfo = list((usr / "share/metainfo").glob("*.metainfo.xml"))
    check(len(metainfo) == 1, "one AppStream metainfo file")
    if metainfo:
        r = run(["appstreamcli", "validate", "--no-net", metainfo[0]])
        check(r.returncode == 0, f"appstreamcli validate passes: {r.stdout.strip()}")
        check(f'<release version="{version}"' in metainfo[0].read_text(), "the metainfo lists this version")
    check(not list(tree.rglob("*autostart*")), "nothing goes into an autostart folder")
    check((usr / "share/doc/horalume/copyright").is_file(), "the copyright file is there")
    # The installed programs look for their files beside themselves, never in this build.
    folders = {str(build.resolve()), str(pathlib.Path(os.environ.get("HORALUME_SOURCE_DIR", build)).resolve())}
    leaking = [str(p.relative_to(tree)) for p in tree.rglob("*") if p.is_file() and not p.is_symlink()
               and any(f.encode() in p.read_bytes() for f in folders)]
    check(not leaking, f"no file of the package names the build or source folder {leaking}")


def installed_suite_runs(root, d):
    """Horlum and HorlumTF from the root's /usr/bin, shown on this test's X server (its socket is the
    abstract one, reachable from the root)."""
    env = (f"DISPLAY={d.display} XDG_CONFIG_HOME=/tmp/config XDG_RUNTIME_DIR=/tmp/runtime "
           "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent "
           "PULSE_SERVER=unix:/nonexistent NO_AT_BRIDGE=1")
    (root / "tmp/runtime").mkdir(mode=0o700, exist_ok=True)
    d.wait_for(d.tray_available, timeout=20, what="the system tray")
    xterm, window = d.start_xterm("Packaged")
    d.activate(window)
    horlum = d.start_command(in_root(root, f"{env} exec Horlum"), name="Horlum-installed")
    d.wait_for(lambda: d.tray_icons(), timeout=60, what="the installed Horlum's tray icon")
    stamped = d.reached(lambda: re.fullmatch(r"Packaged .*\d\d:\d\d.*", d.title(window)), timeout=20,
                        what="the xterm stamped")
    check(stamped, f"the installed Horlum stamps the xterm ('{d.title(window)}')")
    d.screenshot("package-installed-horlum")
    d.stop_program(horlum)
    check(d.reached(lambda: d.title(window) == "Packaged", timeout=20, what="the title given back"),
          "the xterm has its title back when the installed Horlum ends")

    twinface = d.start_command(in_root(root, f"{env} exec HorlumTF"), name="HorlumTF-installed")
    check(d.reached(lambda: d.find_windows(wm_class="HorlumTF"), timeout=60, what="the Twinface window"),
          "the installed HorlumTF shows its window")
    d.screenshot("package-installed-twinface")
    d.stop_program(twinface)
    d.stop_program(xterm)


def main():
    build = os.environ.get("HORALUME_BUILD_DIR")
    if not build:
        print("HORALUME_BUILD_DIR is not set", file=sys.stderr)
        return 1
    if os.geteuid() != 0:
        print("SKIP: installing into a Debian root needs root", file=sys.stderr)
        return 77
    build = pathlib.Path(build)
    started = time.monotonic()
    work = pathlib.Path(tempfile.mkdtemp(prefix="horalume-package-", dir="/var/tmp"))
    try:
        deb, version = build_package(build)
        log(f"built {deb.name} in {time.monotonic() - started:.0f} s")
        inspect_package(deb, version, build, work)

        tarball = root_tarball(work)
        root = work / "root"
        root.mkdir()
        must(["tar", "--zstd", "-C", root, "-xf", tarball], "unpacking the cached root")
        shutil.copy(deb, root / "tmp" / deb.name)
        log("installing the package into the root")
        # Only what the package depends on, so a missing dependency shows; a user's apt adds the
        # recommendations too. autoclean keeps the package cache from growing with every Debian update.
        install = run(in_root(root, f"apt-get update -q && apt-get install -y -q --no-install-recommends "
                                    f"/tmp/{deb.name} && apt-get autoclean -q"), timeout=1200)
        check(install.returncode == 0, "apt-get installs the package in a fresh Debian 12")
        if install.returncode != 0:
            print(install.stdout[-4000:], install.stderr[-4000:], file=sys.stderr)
            raise SystemExit(check.report())
        log(f"installed after {time.monotonic() - started:.0f} s")
        owned = [p for p in must(in_root(root, "dpkg -L horalume"), "dpkg -L").stdout.split() if p != "/."]

        with Desktop(wm=True) as d:
            installed_suite_runs(root, d)

        (root / "tmp" / deb.name).unlink()
        must(in_root(root, "apt-get remove --purge -y -q horalume"), "apt-get remove --purge horalume")
        state = run(in_root(root, "dpkg-query -W -f='${Status}' horalume")).stdout
        check("installed" not in state and "config-files" not in state, f"the package is gone ('{state}')")
        left = [path for path in owned if os.path.lexists(root / path.lstrip("/"))]
        # A folder the package shared with another package (/usr/share/man/man1) stays with that one.
        shared = set()
        if left:
            listed = run(in_root(root, "dpkg-query -S " + " ".join(f"'{p}'" for p in left))).stdout
            shared = {line.split(": ", 1)[1] for line in listed.splitlines() if ": " in line}
        left = [path for path in left if path not in shared]
        after = must(in_root(root, "find / -xdev -not -path '/proc/*' -not -path '/tmp/*'"),
                     "listing the root after the purge").stdout.splitlines()
        named = [p for p in after if re.search("horalume|horlum", p, re.I)]
        log("left of the package after the purge: " + (", ".join(sorted(set(left + named))) or "nothing"))
        check(not left, "no file or folder of the package is left after the purge")
        check(not named, "nothing named after the suite is left in the root")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    log(f"the package test took {time.monotonic() - started:.0f} s")
    return check.report("checks passed")


if __name__ == "__main__":
    sys.exit(main())
