#!/usr/bin/env bash
# Install what building and testing vktutor needs on Debian, only what is missing;
# with --web also what the web build and its browser tests need.
set -euo pipefail
# The build, the tests and the benchmarks; tmux for the end-to-end tests; clang, its
# runtime libraries and valgrind for the hardening runs; groff and man to check the
# manual pages; dpkg-dev and file for the Debian package's dependencies; clang-format
# for the format check.
packages=(cmake ninja-build g++ pkg-config libncurses-dev libdouble-conversion-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux clang libclang-rt-dev valgrind binutils groff-base man-db
          dpkg-dev file gzip clang-format)
# Install those of the named packages that are missing.
install_missing() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
install_missing "${packages[@]}"

# The web build and its browser tests (scripts/web.sh): Emscripten, chromium, and
# node with npm for puppeteer-core where the machine has no npm yet.
[ "${1:-}" = --web ] || exit 0
web_packages=(emscripten chromium)
command -v npm >/dev/null || web_packages+=(nodejs npm)
install_missing "${web_packages[@]}"
