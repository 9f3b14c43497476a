#!/usr/bin/env bash
# Run the whole tutorial under valgrind: every lesson to its end, the help view and
# every schedule scrolled, lessons left early with ESC, then the menu's exit item,
# all in one process on the headless backend (tests/leak/run_tutorial.cpp). Fails
# on any memory error, on any block lost (definitely or indirectly) at the end,
# or when the run does not end as its key script expects.
# A build directory configured already (the test command's clang build, say) is
# used as it is, with the leak check's program turned on.
#   scripts/leaks.sh [build directory, default build-leak]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-leak}"

if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVK_FUZZ=ON >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=OFF -DVK_FUZZ=ON \
    -DVK_WERROR=ON >/dev/null
fi
cmake --build "$build" --target leak_tutorial

status=0
valgrind -q --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --track-origins=yes \
  "$build/tests/leak/leak_tutorial" || status=$?
case "$status" in
  0) echo "leaks.sh: no leaks and no memory errors" ;;
  99) echo "leaks.sh: valgrind found memory errors or leaks (above)" >&2; exit 1 ;;
  *) echo "leaks.sh: the tutorial run did not end as its script expects (status $status)" >&2; exit 1 ;;
esac
