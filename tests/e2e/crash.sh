#!/usr/bin/env bash
# Signals of a crash sent from outside (SIGSEGV, SIGABRT, SIGBUS, SIGFPE): the
# terminal is given back in the signal handler, then the program dies of the
# signal with a core dumped, where the program's limit on cores allows one (a
# sanitizer build sets its own to 0). The program runs
# in a directory of its own with a copy of the help text, so a core written into
# the current directory lands there.
set -u
. "$(dirname "$0")/tmux_common.bash"

mkdir -p "$VK_WORK/run"
cp "$VK_ROOT/vk_help.gen" "$VK_WORK/run/"
start_shell 100 30
type_line "unset HISTFILE; ulimit -c unlimited"
wait_for_prompt
# A core is looked for only where the kernel writes it as a file in the current directory.
pattern=$(cat /proc/sys/kernel/core_pattern 2>/dev/null)
case "$pattern" in
"" | "|"* | */*) core_file=0 ;;
*) core_file=1 ;;
esac

for case in SEGV:139 ABRT:134 BUS:135 FPE:136; do
    how=${case%%:*} status=${case##*:}
    rm -f "$VK_WORK/run/"core*
    VK_DIR="$VK_WORK/run" run_program
    press Space
    wait_for "THE VORNEK(TM)"
    cores=$(awk '/^Max core file size/ { print $5 }' "/proc/$VK_PID/limits")
    kill -s "$how" "$VK_PID" || fail "cannot send SIG$how"
    wait_gone "$VK_PID"
    expect_status "$status"
    if [ -n "$cores" ] && [ "$cores" != 0 ]; then
        pane | grep -qF "(core dumped)" || fail "no core dumped after SIG$how"
        if [ "$core_file" = 1 ]; then
            ls "$VK_WORK/run/"core* >/dev/null 2>&1 || fail "no core file after SIG$how"
        fi
    fi
    expect_restored
    echo "SIG$how: ok"
done
echo "ok"
