#!/usr/bin/env bash
# Set up, build and run every test of vktutor, warnings fatal: the suite built
# Release with GCC and again with clang; the Debian package built without
# GoogleTest and checked; then the hardening runs. Within half an hour on two
# cores: the sanitizer suite, the slowest tier, runs beside the rest from the
# start; the clang build serves the fuzz targets and the leak check too; ccache
# shares the package's compiles with the GCC build's; every fuzz run and the
# browser run has a time limit. Each step says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
start=$SECONDS
# Run a step and say how long it took.
step() {
  local name=$1 began=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - began)) s (at $((SECONDS - start)) s)"
}

bash scripts/setup.sh --test --web
# Every include of the program's own headers points down the layers, and every
# source file is formatted as .clang-format says.
bash scripts/check_includes.sh
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# Compiles shared between the builds where their flags agree, in a cache of this
# tree's own unless CCACHE_DIR says otherwise.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  export CCACHE_DIR="${CCACHE_DIR:-$root/build-ccache}"
fi

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer, beside the rest;
# its output is shown when it ends.
logs="$root/build-logs"
mkdir -p "$logs"
(step "sanitizers (beside the rest)" bash scripts/sanitize.sh >"$logs/sanitize.log" 2>&1) &
sanitize_pid=$!

# The suite in the two builds a user is likeliest to make: Release with GCC (as
# packagers build) and clang. Each includes the install moved after installing,
# the manual pages' lint and the README pictures' currency. The clang build also
# holds the fuzz targets and the leak check's program, its debug information in
# DWARF 4, which Debian's valgrind (3.19) reads from clang's output.
gcc_suite() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_WERROR=ON -DVK_TESTS=ON >/dev/null
  cmake --build build -j "$jobs"
  # The end-to-end tests poll a tmux pane against time limits; with the sanitizer
  # suite beside on two cores one may miss a limit, so a failing test is run up
  # to three times and fails only when it fails every time.
  ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:3
}
step "GCC Release suite" gcc_suite
clang_build=build-matrix/clang-RelWithDebInfo
step "clang suite" env VK_MATRIX_CMAKE_ARGS="-DVK_FUZZ=ON -DCMAKE_CXX_FLAGS=-gdwarf-4" \
  bash scripts/matrix.sh clang:RelWithDebInfo

# The package, from a configure that has no GoogleTest to find.
step "package" bash scripts/package.sh

# A short run of every fuzz target and the whole tutorial under valgrind, both on
# the clang build; each runs, and the script fails at the end if any found
# something.
hardening=0
step "fuzz" bash scripts/fuzz.sh 15 "$clang_build" || hardening=1
step "leaks" bash scripts/leaks.sh "$clang_build" || hardening=1

# The tutorial in a web browser: built with Emscripten and its screens compared
# with the headless program's in headless chromium, within 15 minutes.
step "web" timeout -k 10 900 bash scripts/web.sh test || hardening=1

status=0
wait "$sanitize_pid" || status=$?
cat "$logs/sanitize.log"
[ "$status" -eq 0 ] || hardening=1
echo "== test.sh: $((SECONDS - start)) s in all"
exit "$hardening"
