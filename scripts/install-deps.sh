#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only when some are missing.
# Uses sudo when not root. Safe to run again and again.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-wayland libqt6svg6 libgl-dev
  libxcb1-dev libxcb-icccm4-dev libxcb-ewmh-dev
  libsndfile1-dev libpulse-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils
  qt6-l10n-tools qt6-translations-l10n
)
# The private desktop that run.sh starts when there is no display, and the servers the tests start; the
# zone database the second clock and the desktop clocks read a named time zone from.
run_packages=(xvfb xauth icewm imagemagick x11-utils xterm tzdata)
test_packages=(
  xterm xdotool xclip
  pulseaudio pulseaudio-utils sox
  dbus libglib2.0-bin python3 python3-dbusmock python3-dbus python3-gi python3-xlib
  at-spi2-core
  faketime libfaketime
  fonts-wqy-microhei
  x11-xserver-utils
  sway xwayland
  clang libclang-rt-14-dev
  lintian desktop-file-utils appstream debootstrap zstd
)
# What CPack's DEB generator runs to build the package (dpkg-shlibdeps, file).
package_packages=(dpkg-dev file)

want=("${build_packages[@]}" "${run_packages[@]}")
case "${1:-}" in
  --with-tests) want+=("${test_packages[@]}" "${package_packages[@]}") ;;
  --with-package) want+=("${package_packages[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
