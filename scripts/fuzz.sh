#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/fuzz/ and runs each for a while (default 30 s; the first
# argument changes it). See fuzz/run_fuzzers.sh for what fails a run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
. "$top/scripts/ccache-env.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DHORALUME_FUZZ=ON -DBUILD_TESTING=OFF -DHORALUME_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers
"$top/fuzz/run_fuzzers.sh" "$build/fuzz" "${1:-30}"
