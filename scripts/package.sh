#!/usr/bin/env bash
# Builds everything in Release and packs the Debian package build/package/horalume_<version>_amd64.deb
# with CPack (installs what building and packing need first).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" --with-package
"$top/scripts/build.sh"
cd "$top/build"
cpack --config CPackConfig.cmake
