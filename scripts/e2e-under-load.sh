#!/usr/bin/env bash
# Runs the whole end-to-end suite N times (default 3) beside `stress-ng --cpu 2`, the Release build (build/)
# and the sanitized one (build-asan/, as scripts/test-sanitized.sh runs it) side by side, to find tests that
# depend on the machine's speed. Build both first (scripts/build.sh, scripts/test-sanitized.sh). Each run's
# output goes to build/under-load/<kind>-<n>.log; the last lines say how each run ended.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
command -v stress-ng >/dev/null || { echo "stress-ng is missing: apt-get install stress-ng" >&2; exit 1; }
[ -x "$top/build/programs/Horlum" ] && [ -x "$top/build-asan/programs/Horlum" ] ||
  { echo "build/ and build-asan/ must be built first" >&2; exit 1; }
logs="$top/build/under-load"
reports="$top/build-asan/sanitizer-reports"
mkdir -p "$logs" "$reports"
chmod 1777 "$reports"
for i in $(seq 1 "$runs"); do
  stress-ng --cpu 2 --timeout 3h >/dev/null 2>&1 &
  load=$!
  started=$(date +%s)
  (cd "$top/build" && ctest --timeout 900 -L e2e --output-on-failure >"$logs/release-$i.log" 2>&1) &
  release=$!
  (cd "$top/build-asan" && HORALUME_E2E_STOP_SECONDS=20 HORALUME_E2E_TIME_SCALE=3 \
     ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:detect_leaks=1:halt_on_error=1:handle_abort=1:verify_asan_link_order=0" \
     LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0" \
     UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1:log_path=$reports/ubsan:log_exe_name=1" \
     ctest --timeout 900 -L e2e -E '^e2e\.test_package$' --output-on-failure >"$logs/sanitized-$i.log" 2>&1) &
  sanitized=$!
  wait $release $sanitized
  kill $load 2>/dev/null
  wait $load 2>/dev/null
  echo "run $i ($(( $(date +%s) - started )) s): release: $(grep -h 'tests passed' "$logs/release-$i.log");" \
       "sanitized: $(grep -h 'tests passed' "$logs/sanitized-$i.log")"
done
found=$(find "$reports" -type f | wc -l)
echo "sanitizer reports: $found (in $reports)"
