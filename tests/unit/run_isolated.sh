#!/usr/bin/env bash
# Runs one test program with private config, runtime and home folders, removed afterwards.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/horalume-unit.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/config" "$tmp/runtime" "$tmp/home"
chmod 700 "$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" HOME="$tmp/home"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS PULSE_SERVER
"$@"
