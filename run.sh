#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the suite on the current X display. With no
# display it starts a private Xvfb with the icewm window manager, runs the suite there for a while, saves a
# screenshot into build/ and says where it is.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
exec "$top/scripts/run-suite.sh" "$@"
