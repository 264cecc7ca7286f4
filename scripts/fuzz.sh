#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a fixed time each.
#   scripts/fuzz.sh [seconds-per-target] [target...]
# The time also comes from FUZZ_SECONDS (default 20). FUZZ_JOBS targets run at once (default
# half the processors, at most 4), so the wall time is about the time per target times the
# number of targets over FUZZ_JOBS. Each target starts from its seed corpus in
# tests/fuzz/corpus/<target>/ and keeps what it finds new in build/fuzz/corpus/<target>/;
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
processors="$(nproc)"
default_jobs=$(( processors / 2 > 4 ? 4 : (processors / 2 > 0 ? processors / 2 : 1) ))
jobs="${FUZZ_JOBS:-$default_jobs}"

scripts/install-deps.sh
cmake --preset fuzz
cmake --build --preset fuzz -j "$processors"

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Runs one target; its log and exit status go to build/fuzz/<target>.log and .status.
run_target() {
  local target=$1
  local work=build/fuzz/corpus/$target
  local findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  local corpora=("$work")
  [ -d tests/fuzz/corpus/"$target" ] && corpora+=(tests/fuzz/corpus/"$target")
  local status=0
  build/fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "${corpora[@]}" 2>build/fuzz/"$target".log || status=$?
  echo "$status" >build/fuzz/"$target".status
}

echo "== ${#targets[@]} targets for ${seconds}s each, $jobs at once"
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  echo "== $target"
  if [ "$(cat build/fuzz/"$target".status)" != 0 ]; then
    status=1
    tail -n 40 build/fuzz/"$target".log
    echo "!! $target failed (log build/fuzz/$target.log); a failing input goes to build/fuzz/findings/$target/"
  else
    grep -E "stat::number_of_executed_units|Done" build/fuzz/"$target".log || true
  fi
done
exit "$status"
