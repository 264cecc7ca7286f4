#!/usr/bin/env bash
# Runs the whole test suite: the debug build with warnings as errors, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Every core the machine has; the presets' own job counts are for shared machines.
jobs="$(nproc)"
for preset in dev asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
