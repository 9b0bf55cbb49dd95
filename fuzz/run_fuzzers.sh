#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while: run_fuzzers.sh <build>/fuzz [seconds per target].
# A crash, an input that takes longer than 5 s, or any sanitizer report fails the run; the input that did it
# is kept in <build>/fuzz/artifacts/ (make it a unit test case once the fault is mended). The seeds in
# fuzz/corpus/<what>/ are read, never written: what a run finds goes into a scratch corpus.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:?usage: run_fuzzers.sh <build>/fuzz [seconds]}" 2>/dev/null && pwd) || {
  echo "Fuzzing failed: no folder $1 (build the fuzz targets first: scripts/fuzz.sh)" >&2
  exit 2
}
seconds=${2:-30}
# Every target there is, each a program fuzz_<what> with seeds in corpus/<what>/. None at all means the
# build made none (or this is the wrong folder), which must not pass as a clean run.
programs=()
for program in "$bin"/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$program")
done
if [ ${#programs[@]} -eq 0 ]; then
  echo "Fuzzing failed: no fuzz target (fuzz_*) in $bin; build them first (scripts/fuzz.sh)" >&2
  exit 2
fi
export LSAN_OPTIONS="suppressions=$here/../tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$bin/artifacts" "$bin/logs"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/horalume-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failed=()
for program in "${programs[@]}"; do
  name=$(basename "$program")
  what=${name#fuzz_}
  seeds="$here/corpus/$what"
  mkdir -p "$scratch/$what" "$scratch/$what-home"
  chmod 700 "$scratch/$what-home" # the runtime folder Qt accepts is private to its user
  log="$bin/logs/$name.log"
  start=$(date +%s)
  # HOME and XDG folders of its own: a target that reads the settings must never see the user's.
  HOME="$scratch/$what-home" XDG_CONFIG_HOME="$scratch/$what-home" XDG_RUNTIME_DIR="$scratch/$what-home" \
    "$program" -max_total_time="$seconds" -timeout=5 -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$bin/artifacts/$name-" "$scratch/$what" "$seeds" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  echo "$name: exit $rc, ${runs:-?} inputs in $(( $(date +%s) - start )) s"
  if [ "$rc" -ne 0 ]; then
    failed+=("$name")
    tail -n 60 "$log"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing failed: ${failed[*]} (inputs in $bin/artifacts/, logs in $bin/logs/)" >&2
  exit 1
fi
