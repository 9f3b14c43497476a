#!/usr/bin/env bash
# The tutorial and the calculator in a web browser: build them with Emscripten
# into build-web/ (Debian's emscripten installed when missing), test them in
# headless chromium against the headless programs, or measure them there, or
# write the programs' first frames into the pages (first-frame: after a change
# to a first screen; the tests say when it is due).
#   scripts/web.sh [build|test|bench|first-frame]      (default build)
# Serve build-web/ over HTTP to use it (a page opened as a file cannot load its
# WebAssembly), for instance: python3 -m http.server -d build-web -b 127.0.0.1,
# then open index.html (the tutorial) or vornek.html (the calculator).
# The tests and the benchmark drive the chromium found on PATH (or VK_CHROMIUM)
# with puppeteer-core, pinned in tests/web/package.json and its lock file, which
# never downloads a browser of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-build}"
case "$what" in build | test | bench | first-frame) ;; *)
  echo "usage: scripts/web.sh [build|test|bench|first-frame]" >&2
  exit 2
  ;;
esac

# Install the Debian packages missing from the arguments.
web_need() {
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

command -v emcc >/dev/null || web_need emscripten
command -v cmake >/dev/null && command -v ninja >/dev/null || web_need cmake ninja-build
# Emscripten's optimizer is a node script that needs Debian's node modules.
emnode="NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f build-web/CMakeCache.txt ]; then
  env "$emnode" emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVK_WERROR=ON >/dev/null
fi
env "$emnode" cmake --build build-web
[ "$what" = build ] && exit 0

command -v chromium >/dev/null || [ -n "${VK_CHROMIUM:-}" ] || web_need chromium
command -v npm >/dev/null || web_need nodejs npm
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

if [ "$what" = bench ]; then
  exec node bench/web/bench.mjs "${@:2}"
fi
if [ "$what" = first-frame ]; then
  # The frames are taken from the build, written into web/, then built in.
  node tests/web/first_frame.mjs --write
  exec env "$emnode" cmake --build build-web
fi

# The headless programs' screens come from the normal build's vk_web_screens.
build="${VK_BUILD:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DVK_TESTS=ON >/dev/null
cmake --build "$build" --target vk_web_screens
VK_SCREENS="$build/tests/vk_web_screens" node --test --test-concurrency=1 tests/web/browser.test.mjs \
  tests/web/phone.test.mjs tests/web/first_frame.test.mjs
