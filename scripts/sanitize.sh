#!/usr/bin/env bash
# Build vktutor with AddressSanitizer and UndefinedBehaviorSanitizer in its own
# build directory and run the whole test suite under them. Every report of either
# sanitizer, in a test program or in any process it starts (the harness runs the
# program in a fresh runner process each time), is written to a log file; the
# script fails when a test fails or when any log file was written.
#   scripts/sanitize.sh [build directory, default build-asan] [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
shift || true

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVK_SANITIZE=ON -DVK_WERROR=ON \
  -DVK_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

logs="$(pwd)/$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="log_path=$logs/lsan"

status=0
# A failing test is run up to three times (the tmux tests' time limits on a loaded
# machine); it fails only when it fails every time, and every report is kept.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:3 "$@" ||
    status=$?

reports=("$logs"/*)
if [ -e "${reports[0]}" ]; then
  echo "sanitize.sh: ${#reports[@]} sanitizer report(s):" >&2
  for f in "${reports[@]}"; do
    echo "==== $f" >&2
    cat "$f" >&2
  done
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "sanitize.sh: tests failed under the sanitizers" >&2
  exit "$status"
fi
echo "sanitize.sh: no sanitizer reports, every test passed"
