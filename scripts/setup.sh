#!/usr/bin/env bash
# Install on Debian, only where missing, what building and running the programs
# needs; with --test also what the test command (scripts/test.sh) needs; with
# --web also what the web build and its browser tests need.
#   scripts/setup.sh [--test] [--web]
set -euo pipefail
want_test=0 want_web=0
for arg in "$@"; do
  case "$arg" in
    --test) want_test=1 ;;
    --web) want_web=1 ;;
    *) echo "usage: scripts/setup.sh [--test] [--web]" >&2; exit 2 ;;
  esac
done
# The programs: a compiler, CMake, Ninja, ncursesw found through pkg-config, and
# the double-conversion library (linked statically) for numbers as text.
packages=(g++ cmake ninja-build pkg-config libncurses-dev libdouble-conversion-dev)
# The tests and the benchmarks (GoogleTest, Google Benchmark); tmux for the
# end-to-end tests; clang, its runtime libraries and valgrind for the hardening
# runs; groff and man to check the manual pages; dpkg-dev, file and lintian for the
# Debian package; clang-format for the format check; ccache to share the compiles
# of the test command's builds.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-dev valgrind
               binutils groff-base man-db dpkg-dev file gzip lintian clang-format ccache)
# The web build and its browser tests (scripts/web.sh): Emscripten, chromium, and
# node with npm for puppeteer-core where the machine has no npm yet.
web_packages=(emscripten chromium)
command -v npm >/dev/null || web_packages+=(nodejs npm)

[ "$want_test" -eq 1 ] && packages+=("${test_packages[@]}")
[ "$want_web" -eq 1 ] && packages+=("${web_packages[@]}")

# Install those of the named packages that are missing, without the packages
# they only recommend (codecs, fonts and X11 libraries nothing here uses). Not
# root and without sudo, say what to install and how, and fail.
install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup.sh: these packages are missing: ${missing[*]}" >&2
      echo "setup.sh: install them as root (there is no sudo here), for instance with" >&2
      echo "  su -c 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
      echo "setup.sh: then run the set-up again" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
install_missing "${packages[@]}"
