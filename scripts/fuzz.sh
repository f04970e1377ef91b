#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang and the sanitizers, then runs each for a
# bounded time from its seeds in fuzz/corpus/<target>/. Usage: scripts/fuzz.sh [seconds-per-target]
# [target...]. New corpus entries go to build-fuzz/corpus/, crashing inputs to build-fuzz/artifacts/.
# FUZZ_RUNS=N stops each target after N executions instead (the seconds still bound it);
# FUZZ_NO_BUILD=1 skips the build (several runs of this script at once, after one has built);
# FUZZ_JOBS=N builds with N jobs (default: every core). Inputs go up to 1 MB: a damaged file
# nested 20,000 deep is about half of that, and the seeds hold such files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
here=$(pwd)
build=build-fuzz
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  bash scripts/deps.sh
  bash scripts/fuzz-deps.sh
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORBELA_FUZZ=ON -DORBELA_SANITIZE=ON -DORBELA_TESTS=OFF -DORBELA_BENCH=OFF -DORBELA_ASSETS=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
fi
runs=()
if [ -n "${FUZZ_RUNS:-}" ]; then runs=(-runs="$FUZZ_RUNS"); fi

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
failed=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/${t}_fuzzer"
  work="$build/corpus/$t"
  art="$build/artifacts/$t"
  mkdir -p "$work" "$art"
  echo "== $t: ${seconds}s${FUZZ_RUNS:+ or $FUZZ_RUNS runs}"
  if ! "$exe" -max_total_time="$seconds" "${runs[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 \
       -artifact_prefix="$art/" -print_final_stats=1 "$work" "fuzz/corpus/$t" >"$build/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$build/$t.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "$build/$t.log" || tail -n 2 "$build/$t.log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs under $build/artifacts/)"
  exit 1
fi
echo "fuzz: every target ran clean (${seconds}s${FUZZ_RUNS:+ or $FUZZ_RUNS runs} each)"
