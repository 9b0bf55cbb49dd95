#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit and end-to-end) through CTest; then the same
# tests again on a build with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets.
# The end-to-end tests start their own Xvfb, window manager, sound server and D-Bus, and stop them again.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" --with-tests
"$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --timeout 600 "$@"
# Unit and end-to-end tests once more on a sanitized build in build-asan/; any sanitizer report fails.
"$top/scripts/test-sanitized.sh" "$@"
# Every fuzz target for 30 s, built with clang, ASan and UBSan into build-fuzz/.
"$top/scripts/fuzz.sh" 30
