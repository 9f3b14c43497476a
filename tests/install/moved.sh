#!/usr/bin/env bash
# An install works wherever its tree ends up: installed to one prefix and moved
# elsewhere, or staged under DESTDIR as a package is, the program started from a
# directory without a help text finds the one of its own install and reaches the
# menu, and the manual page lies where man looks.
#   moved.sh <cmake> <build directory> <repository root>
set -u
cmake=${1:?usage: moved.sh <cmake> <build directory> <repository root>}
build=${2:?usage: moved.sh <cmake> <build directory> <repository root>}
root=${3:?usage: moved.sh <cmake> <build directory> <repository root>}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

"$cmake" --install "$build" --prefix "$stage/first" >/dev/null || { echo "FAIL: install"; exit 1; }
mv "$stage/first" "$stage/moved"
DESTDIR="$stage/staged" "$cmake" --install "$build" --prefix /usr >/dev/null ||
    { echo "FAIL: staged install"; exit 1; }

for tree in "$stage/moved" "$stage/staged/usr"; do
    for help in vk_help.gen vornek_help.gen; do
        [ -f "$tree/share/vktutor/$help" ] || { echo "FAIL: no $help in $tree"; exit 1; }
    done
    ls "$tree"/share/man/man1/vktutor.1* >/dev/null 2>&1 || { echo "FAIL: no manual page in $tree"; exit 1; }
done

# The install the build was configured for would be found instead.
configured=$(strings "$stage/moved/bin/vktutor" | grep -m1 '/share/vktutor$')
if [ -n "$configured" ] && [ -e "$configured/vk_help.gen" ]; then
    echo "the help text is installed in $configured: skipped"
    exit 77
fi

set -- "$stage/moved/bin/vktutor" "$root"
. "$root/tests/e2e/tmux_common.bash"
mkdir -p "$VK_WORK/empty"
start_shell 100 30
for tree in "$stage/moved" "$stage/staged/usr"; do
    VK_BIN="$tree/bin/vktutor"
    # Without its help text the program would end at once with status 1.
    VK_DIR="$VK_WORK/empty" run_program C.UTF-8 "Press any key to continue"
    leave_program
    expect_status 0
    type_line "clear"
    wait_for_prompt
done
echo "ok"
