#!/usr/bin/env bash
# The test command's own control flow: run scripts/test.sh dry (every step only
# names itself) with each step in turn made to fail, and check that the command
# fails, naming that step; with none failing it passes.
#   test_command.sh <repository root>
set -uo pipefail
root=${1:?usage: test_command.sh <repository root>}
steps=("set-up" "tools" "includes" "format" "sanitizers" "GCC Release suite" "clang suite"
       "package" "fuzz" "leaks" "web")
bad=0

out=$(VK_TEST_DRY=1 bash "$root/scripts/test.sh" 2>&1)
status=$?
if [ "$status" -ne 0 ] || ! grep -q '^== test.sh: every step passed$' <<<"$out"; then
  echo "with no step failing: status $status"
  printf '%s\n' "$out"
  bad=1
fi
for name in "${steps[@]}"; do
  out=$(VK_TEST_DRY=1 VK_TEST_FAIL="$name" bash "$root/scripts/test.sh" 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "step \"$name\" failed but the test command exited 0"
    bad=1
  elif ! grep -qxF "== test.sh: failed: $name" <<<"$out"; then
    echo "step \"$name\" failed but the test command did not name it:"
    printf '%s\n' "$out"
    bad=1
  elif [ "$(grep -c '^== test.sh: failed: ' <<<"$out")" -ne 1 ]; then
    echo "step \"$name\" failed and other steps were named too:"
    printf '%s\n' "$out"
    bad=1
  fi
done
exit "$bad"
