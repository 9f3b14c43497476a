#!/usr/bin/env bash
# Set up, build and run every test of vktutor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Every include of the program's own headers points down the layers, and every
# source file is formatted as .clang-format says.
bash scripts/check_includes.sh
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, a short
# run of every fuzz target, and the whole tutorial under valgrind; each runs, and
# the script fails at the end if any of them found something.
hardening=0
bash scripts/sanitize.sh || hardening=1
bash scripts/fuzz.sh 15 || hardening=1
bash scripts/leaks.sh || hardening=1
exit "$hardening"
