#!/usr/bin/env bash
# Starts Horlum from the build's program folder on the current X display. With no display, starts a private
# Xvfb with icewm and an xterm, lets the clock run for a few seconds, saves a screenshot into build/ and
# stops everything it started.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
programs="$top/build/programs"

if [ -n "${DISPLAY:-}" ]; then
  exec "$programs/Horlum" "$@"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/horalume-run.XXXXXX")
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$tmp/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
pids=()
cleanup() {
  # Last started first, each waited for, so Horlum gives its titles back while the display still exists.
  for ((i=${#pids[@]}-1; i>=0; i--)); do
    kill "${pids[$i]}" 2>/dev/null || true
    wait "${pids[$i]}" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3<> "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 100); do
  display=$(head -n1 "$tmp/displayfd" 2>/dev/null || true)
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
mkdir -p "$tmp/icewm"
printf 'TaskBarShowTray=1\nTaskBarShowWorkspaces=0\n' > "$tmp/icewm/preferences"
ICEWM_PRIVCFG="$tmp/icewm" icewm >"$tmp/icewm.log" 2>&1 &
pids+=($!)
sleep 1
if command -v xterm >/dev/null; then
  xterm -T "Terminal" -geometry 80x20+200+150 &
  pids+=($!)
  sleep 1
fi
"$programs/Horlum" "$@" &
pids+=($!)
sleep 4
shot="$top/build/horalume-screenshot.png"
import -window root "$shot"
echo "Horalume ran on a private X display (no DISPLAY was set)."
echo "Screenshot: $shot"
