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
# Every step is named; a failed one is named again at the end, and any failure
# makes the script fail. `set -e` does not hold inside a step (it is called in a
# test), so a step that is a function chains its commands with &&. With VK_TEST_DRY
# set, each step only says its name and succeeds, except the one named by
# VK_TEST_FAIL, which fails: the test command's own test runs it so.
failed=()
step() {
  local name=$1 began=$SECONDS rc=0
  shift
  echo "== $name"
  if [ -n "${VK_TEST_DRY:-}" ]; then
    [ "$name" != "${VK_TEST_FAIL:-}" ] || rc=1
  else
    "$@" || rc=$?
  fi
  if [ "$rc" -ne 0 ]; then
    echo "== $name: FAILED (status $rc) after $((SECONDS - began)) s (at $((SECONDS - start)) s)"
  else
    echo "== $name: $((SECONDS - began)) s (at $((SECONDS - start)) s)"
  fi
  return "$rc"
}

# The tools the steps need, after the set-up: a step that cannot run for want of
# one fails here by name instead of being skipped. ccache is optional.
check_tools() {
  local missing=() t
  for t in cmake ninja g++ clang++ tmux valgrind lintian clang-format emcc chromium node npm \
           dpkg-shlibdeps groff; do
    command -v "$t" >/dev/null 2>&1 || missing+=("$t")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "test.sh: missing ${missing[*]}; scripts/setup.sh --test --web installs them" >&2
  return 1
}

# Every include of the program's own headers points down the layers, and every
# source file is formatted as .clang-format says.
check_format() {
  find src tests bench examples web \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null |
    xargs -0 clang-format --dry-run --Werror
}

step "set-up" bash scripts/setup.sh --test --web || failed+=("set-up")
step "tools" check_tools || failed+=("tools")
step "includes" bash scripts/check_includes.sh || failed+=("includes")
step "format" check_format || failed+=("format")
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
[ -z "${VK_TEST_DRY:-}" ] || logs=$(mktemp -d)
mkdir -p "$logs"
(step "sanitizers" bash scripts/sanitize.sh >"$logs/sanitize.log" 2>&1) &
sanitize_pid=$!

# The suite in the two builds a user is likeliest to make: Release with GCC (as
# packagers build) and clang. Each includes the install moved after installing,
# the manual pages' lint and the README pictures' currency. The clang build also
# holds the fuzz targets and the leak check's program, its debug information in
# DWARF 4, which Debian's valgrind (3.19) reads from clang's output.
gcc_suite() {
  # The end-to-end tests poll a tmux pane against time limits; with the sanitizer
  # suite beside on two cores one may miss a limit, so a failing test is run up
  # to three times and fails only when it fails every time.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_WERROR=ON -DVK_TESTS=ON >/dev/null &&
    cmake --build build -j "$jobs" &&
    ctest --test-dir build --output-on-failure -j "$jobs" --repeat until-pass:3
}
step "GCC Release suite" gcc_suite || failed+=("GCC Release suite")
clang_build=build-matrix/clang-RelWithDebInfo
step "clang suite" env VK_MATRIX_CMAKE_ARGS="-DVK_FUZZ=ON -DCMAKE_CXX_FLAGS=-gdwarf-4" \
  bash scripts/matrix.sh clang:RelWithDebInfo || failed+=("clang suite")

# The package, from a configure that has no GoogleTest to find.
step "package" env VK_REQUIRE_LINTIAN=1 bash scripts/package.sh || failed+=("package")

# A short run of every fuzz target and the whole tutorial under valgrind, both on
# the clang build.
step "fuzz" bash scripts/fuzz.sh 15 "$clang_build" || failed+=("fuzz")
step "leaks" bash scripts/leaks.sh "$clang_build" || failed+=("leaks")

# The tutorial in a web browser: built with Emscripten and its screens compared
# with the headless program's in headless chromium, within 15 minutes.
step "web" timeout -k 10 900 bash scripts/web.sh test || failed+=("web")

wait "$sanitize_pid" || failed+=("sanitizers")
cat "$logs/sanitize.log"
echo "== test.sh: $((SECONDS - start)) s in all"
if [ ${#failed[@]} -gt 0 ]; then
  printf '== test.sh: failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "== test.sh: every step passed"
