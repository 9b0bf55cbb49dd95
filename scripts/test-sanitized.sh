#!/usr/bin/env bash
# Builds the tree a second time with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the unit and end-to-end tests on it (arguments go to ctest). Every sanitized process, also each
# program an end-to-end test starts and ends by a signal, writes its ASan and LeakSanitizer reports into
# build-asan/sanitizer-reports/; any report there fails the run, even when the test that caused it passed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-asan"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DHORALUME_SANITIZE=ON -DHORALUME_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Leak checks run when a program ends normally (the programs end so on SIGTERM too).
export ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
# gcc's UBSan runtime beside ASan writes to standard error whatever log_path says; with
# -fno-sanitize-recover its first report ends the program with exit code 1, so a unit test fails on it, and an
# end-to-end test where the program's ending or missing state is seen.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The end-to-end harness gives a program this long to end after SIGTERM (its leak check takes a while).
export HORALUME_E2E_STOP_SECONDS=20

status=0
(cd "$build" && ctest --output-on-failure --timeout 900 "$@") || status=$?
found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo "Sanitizer reports:" >&2
  for report in $found; do
    echo "=== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
exit "$status"
