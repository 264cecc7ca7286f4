#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a fixed time each.
#   scripts/fuzz.sh [seconds-per-target] [target...]
# The time also comes from FUZZ_SECONDS (default 20). Each target starts from its seed corpus
# in tests/fuzz/corpus/<target>/ and keeps what it finds new in build/fuzz/corpus/<target>/;
# a failing input is written to build/fuzz/findings/<target>/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${FUZZ_SECONDS:-20}}"
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

status=0
for target in "${targets[@]}"; do
  work=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  corpora=("$work")
  [ -d tests/fuzz/corpus/"$target" ] && corpora+=(tests/fuzz/corpus/"$target")
  echo "== $target for ${seconds}s"
  if ! build/fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "${corpora[@]}" 2>build/fuzz/"$target".log; then
    status=1
    tail -n 40 build/fuzz/"$target".log
    echo "!! $target failed (log build/fuzz/$target.log); a failing input goes to $findings/"
  else
    grep -E "stat::number_of_executed_units|Done" build/fuzz/"$target".log || true
  fi
done
exit "$status"
