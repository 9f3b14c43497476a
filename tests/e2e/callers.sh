#!/usr/bin/env bash
# A shell script that runs the program, then other commands: interrupted with
# Ctrl-C, or with SIGINT, SIGTERM or SIGHUP sent to the script's whole process
# group, the program dies of the signal after giving the terminal back, so the
# script stops too and runs nothing after it. A signal sent to the program alone
# ends only the program, with the status 128 + n that the script then sees.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30
type_line "unset HISTFILE; ulimit -c 0"
wait_for_prompt

# Run the program from a script that says "next" and the status after it; the
# script's process id (its process group's too) goes to $VK_WORK/pid.
run_script() {
    rm -f "$VK_WORK/pid"
    type_line "clear; cd '$VK_ROOT' && LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null bash -c 'echo \$\$ > \"$VK_WORK/pid\"; \"\$0\"; echo \"next rc=\$?\"' '$VK_BIN'"
    wait_for "Press any key to continue"
    SCRIPT_PID=$(cat "$VK_WORK/pid")
}

for case in C-c:130 INT:130 TERM:143 HUP:129; do
    how=${case%%:*} status=${case##*:}
    run_script
    if [ "$how" = C-c ]; then
        press C-c
    else
        kill -s "$how" -- "-$SCRIPT_PID" || fail "cannot send SIG$how to the script's group"
    fi
    wait_gone "$SCRIPT_PID"
    expect_status "$status"
    pane | grep -qF "next rc=" && fail "the script went on after $how"
    expect_restored
    echo "$how to the script: ok"
done

# The program alone: the script goes on and sees 128 + n.
for case in INT:130 TERM:143 USR1:138; do
    how=${case%%:*} status=${case##*:}
    run_script
    program=$(pgrep -P "$SCRIPT_PID" -x vktutor) || fail "no program under the script"
    kill -s "$how" "$program"
    wait_for_line "^next rc=$status$"
    expect_restored
    echo "$how to the program alone: ok"
done
echo "ok"
