#!/usr/bin/env bash
# Build the fuzz targets of the kit with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and run each for a while on a copy of its seed
# corpus in tests/fuzz/corpus/<target>/, all at once. Fails when a target finds a
# crash, a hang, a leak or a broken check; the input is kept in
# <build>/fuzz-findings/<target>/ and VK_FUZZ_TRACE=1 <target> <input> replays it
# step by step. A build directory configured already with clang (the test
# command's clang build, say) is used as it is, with the fuzz targets turned on.
# Each target is stopped a minute after its time, should it overrun.
#   scripts/fuzz.sh [seconds per target, default 15] [build directory, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
build="${2:-build-fuzz}"

if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVK_FUZZ=ON >/dev/null
else
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVK_TESTS=OFF -DVK_FUZZ=ON -DVK_WERROR=ON >/dev/null
fi
grep -q '^CMAKE_CXX_COMPILER:.*clang' "$build/CMakeCache.txt" ||
  { echo "fuzz.sh: $build is not configured with clang, which the fuzz targets need" >&2; exit 2; }
cmake --build "$build" --target fuzz_all

build_path=$(cd "$build" && pwd)
work="$build_path/fuzz-work"
findings="$build_path/fuzz-findings"
rm -rf "$work" "$findings"
targets=()
for bin in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$bin" ] && [ -f "$bin" ] && targets+=("$(basename "$bin")")
done
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t" "$findings/$t"
  if [ -d "tests/fuzz/corpus/$t" ]; then cp -r "tests/fuzz/corpus/$t/." "$work/$t/"; fi
  (cd "$findings/$t" && timeout -k 10 $((seconds + 60)) "$build_path/tests/fuzz/$t" \
     -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$t/" "$work/$t" \
     >"$findings/$t.log" 2>&1) &
  pids+=($!)
done

failed=0
for k in "${!targets[@]}"; do
  t="${targets[$k]}"
  status=0
  wait "${pids[$k]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$findings/$t.log" | tail -n 1)
  found=$(find "$findings/$t" -type f | wc -l)
  printf 'fuzz.sh: %-18s %10s executions  %s finding(s)  exit %s\n' "$t" "${runs:-?}" "$found" "$status"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    grep -E '^fuzz_|ERROR|SUMMARY|runtime error|Test unit written' "$findings/$t.log" >&2 || tail -n 30 "$findings/$t.log" >&2
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: findings kept in $findings" >&2
  exit 1
fi
echo "fuzz.sh: no findings"
