#!/usr/bin/env bash
# A fatal error (no help text to load): the program ends with status 1, the
# terminal is given back, and the message stays readable on the normal screen.
set -u
. "$(dirname "$0")/tmux_common.bash"

# An installed copy of the help text would be found instead of failing.
installed=$(strings "$VK_BIN" | grep -m1 '/share/vktutor$')
if [ -n "$installed" ] && [ -e "$installed/vk_help.gen" ]; then
    echo "the help text is installed in $installed: skipped"
    exit "$VK_SKIP"
fi

mkdir -p "$VK_WORK/empty"
start_shell 100 30
VK_DIR="$VK_WORK/empty" run_program C.UTF-8 "STATUS="
expect_status 1
pane | grep -qF "vktutor: error in reading file vk_help.gen" || fail "fatal message not left readable"
expect_restored
echo "ok"
