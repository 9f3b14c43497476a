#!/usr/bin/env bash
# Set up, build and run every test of vktutor, warnings fatal: the suite built
# Release with GCC and again with clang; the Debian package built without
# GoogleTest and checked; then the hardening runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# Every include of the program's own headers points down the layers, and every
# source file is formatted as .clang-format says.
bash scripts/check_includes.sh
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# The suite in the two builds a user is likeliest to make: Release with GCC (as
# packagers build) and clang. Each includes the install moved after installing,
# the manual pages' lint and the README pictures' currency.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_WERROR=ON -DVK_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/matrix.sh clang:RelWithDebInfo

# The package, from a configure that has no GoogleTest to find.
bash scripts/package.sh

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, a short
# run of every fuzz target, and the whole tutorial under valgrind; each runs, and
# the script fails at the end if any of them found something.
hardening=0
bash scripts/sanitize.sh || hardening=1
bash scripts/fuzz.sh 15 || hardening=1
bash scripts/leaks.sh || hardening=1

# The tutorial in a web browser: built with Emscripten and its screens compared
# with the headless program's in headless chromium.
bash scripts/web.sh test || hardening=1
exit "$hardening"
