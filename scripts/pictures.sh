#!/usr/bin/env bash
# Draw the README's pictures again: the tutorial run headless on the keys of
# docs/pictures.keys, each marked screen written as docs/<name>.svg. With --check,
# draw them into a temporary directory instead and fail when any differs from the
# one in docs/ (the screens changed and the pictures were not drawn again).
#   scripts/pictures.sh [--check] [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
build="${1:-build}"

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target vk_screenshot
tool="$build/tools/screenshot/vk_screenshot"

if [ "$check" -eq 0 ]; then
  "$tool" docs/pictures.keys docs
  echo "pictures.sh: drawn into docs/"
  exit 0
fi
exec bash tests/tools/pictures_current.sh "$tool" .
