#!/usr/bin/env bash
# Runs the whole test suite: the debug build with warnings as errors, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build. The debug tests run while the
# sanitizer build compiles; their output goes to build/dev/ctest.log and is shown (its
# failures in full) once that build is done, so the two never interleave.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every core the machine has; the presets' own job counts are for shared machines.
jobs="$(nproc)"
cmake --preset dev
cmake --preset asan
cmake --build --preset dev -j "$jobs"

dev_log=build/dev/ctest.log
ctest --preset dev -j "$jobs" >"$dev_log" 2>&1 &
dev_tests=$!
asan_build=0
cmake --build --preset asan -j "$jobs" || asan_build=$?
dev_status=0
wait "$dev_tests" || dev_status=$?

echo "== dev tests (ran during the asan build; full log $dev_log)"
if ((dev_status)); then
  # Everything but the passing tests: the failures with their output, and the summary.
  grep -v -E '^ *(Start +[0-9]+:|[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed )' "$dev_log" || true
else
  tail -n 3 "$dev_log"
fi
((asan_build == 0)) || { echo "!! the asan build failed"; exit "$asan_build"; }
((dev_status == 0)) || { echo "!! dev tests failed"; exit "$dev_status"; }

ctest --preset asan -j "$jobs"
