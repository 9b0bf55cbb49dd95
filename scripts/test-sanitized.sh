#!/usr/bin/env bash
# Builds the tree a second time with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the unit and end-to-end tests on it (arguments go to ctest after ours). Every sanitized process, also
# each program an end-to-end test starts and ends by a signal, writes its ASan, LeakSanitizer and UBSan
# reports into build-asan/sanitizer-reports/; any report there fails the run, even when the test that caused
# it passed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-asan"
. "$top/scripts/ccache-env.sh"
started=$(date +%s)
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DHORALUME_SANITIZE=ON -DHORALUME_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
built=$(date +%s)

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Some end-to-end tests run the programs as an unprivileged user; their reports must land here too.
chmod 1777 "$reports"
# Leak checks run when a program ends normally (the programs end so on SIGTERM too).
# The alarm tests preload libfaketime, which takes the clock functions only (not malloc), so ASan need not
# come first in the library list.
export ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:detect_leaks=1:halt_on_error=1:handle_abort=1"
ASAN_OPTIONS+=":verify_asan_link_order=0"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
# gcc's UBSan runtime beside ASan prints its own report to standard error whatever log_path says, and an end
# of a program with exit code 1 can pass unseen in an end-to-end test. So its first report aborts the program
# instead, and ASan reports that abort, with the stack through the __ubsan_handle_* function down to the line
# that did it, into the report folder (UBSan's log_path becomes ASan's report path once UBSan starts, so the
# report is named ubsan.<program>.<pid>). The UBSan text itself is in the program's standard error.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1:log_path=$reports/ubsan:log_exe_name=1"
# The end-to-end harness gives a program this long to end after SIGTERM (its leak check takes a while).
export HORALUME_E2E_STOP_SECONDS=20
# ASan and UBSan make the programs two to three times slower, more on a loaded machine: the end-to-end tests
# wait this many times as long for each state.
export HORALUME_E2E_TIME_SCALE=3

# Left out here, each with its reason:
# - e2e.test_package builds the Debian package and runs it in a throw-away Debian root: none of the sanitized
#   code runs there, and it takes minutes.
excluded='^e2e\.test_package$'

status=0
(cd "$build" && ctest --output-on-failure --timeout 900 -E "$excluded" -L unit "$@") || status=$?
unit_done=$(date +%s)
(cd "$build" && ctest --output-on-failure --timeout 900 -E "$excluded" -L e2e "$@") || status=$?
e2e_done=$(date +%s)
found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo "Sanitizer reports:" >&2
  for report in $found; do
    echo "=== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
echo "Sanitized run: build $((built - started)) s, unit tests $((unit_done - built)) s," \
  "end-to-end tests $((e2e_done - unit_done)) s"
exit "$status"
