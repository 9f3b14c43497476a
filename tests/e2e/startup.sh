#!/usr/bin/env bash
# Start-up cannot hang and cannot be refused by a signal: a help text that never
# ends (a link to /dev/zero, a named pipe nobody writes) is the fatal error of a
# help text that cannot be loaded, at once; SIGINT at any moment of start-up ends
# the program by it with the terminal given back; and a terminal type without
# cursor addressing is refused in one line with status 2, nothing drawn.
set -u
. "$(dirname "$0")/tmux_common.bash"

# An installed copy of the help text would be found instead of failing.
installed=$(strings "$VK_BIN" | grep -m1 '/share/vktutor$')
if [ -n "$installed" ] && [ -e "$installed/vk_help.gen" ]; then
    echo "the help text is installed in $installed: skipped"
    exit "$VK_SKIP"
fi

start_shell 100 30
type_line "unset HISTFILE; ulimit -c 0"
wait_for_prompt

# Help texts that never end: the fatal message and status 1, well within the
# time limit of the wait.
mkdir -p "$VK_WORK/zero" "$VK_WORK/fifo"
ln -s /dev/zero "$VK_WORK/zero/vk_help.gen"
mkfifo "$VK_WORK/fifo/vk_help.gen"
for kind in zero fifo; do
    type_line "clear; cd '$VK_WORK/$kind' && LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null '$VK_BIN'; echo \"STATUS=\$?\""
    wait_for_line "^STATUS=[0-9]+$" 2
    expect_status 1
    pane | grep -qF "vktutor: error in reading file vk_help.gen" || fail "no fatal message ($kind)"
    expect_restored
    echo "help text from $kind: ok"
done

# SIGINT from the first moment on: each time the program ends by it (the shell
# drops the rest of the line) with the terminal given back.
for delay in 0 0.001 0.003 0.01 0.03 0.1; do
    rm -f "$VK_WORK/pid"
    type_line "clear; cd '$VK_ROOT' && LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\"' '$VK_BIN'; echo \"STATUS=\$?\""
    waited=0
    until [ -s "$VK_WORK/pid" ]; do
        sleep 0.01
        waited=$((waited + 1))
        [ "$waited" -gt 1000 ] && fail "the program did not start"
    done
    sleep "$delay"
    kill -s INT "$(cat "$VK_WORK/pid")"
    wait_gone "$(cat "$VK_WORK/pid")"
    expect_status 130
    expect_restored
    echo "SIGINT after ${delay}s: ok"
done

# A terminal that cannot address the cursor.
type_line "clear; cd '$VK_ROOT' && TERM=dumb LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null '$VK_BIN'; echo \"STATUS=\$?\""
expect_status 2
pane | grep -qxF 'vktutor: cannot use a terminal of type "dumb"' || fail "no message for TERM=dumb"
[ "$(pane | grep -cv '^$')" = 3 ] || fail "more than the command, the message and the status"
expect_restored
echo "ok"
