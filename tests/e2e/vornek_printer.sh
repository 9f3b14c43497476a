#!/usr/bin/env bash
# The calculator printing into a named pipe PRN whose reader stops reading, as
# `mkfifo PRN; cat PRN | less` does once the pager's first screen is full: a long
# schedule sent to the printer (Ctrl-F4) never stops the keys, the lines that
# could not go are told once in a box, the pager shows the schedule's start, and
# the program ends as asked with the terminal given back.
set -u
. "$(dirname "$0")/tmux_common.bash"

mkfifo "$VK_WORK/PRN"
cp "$VK_ROOT/vornek_help.gen" "$VK_WORK/" # the help text, found in the current directory
start_shell 80 25
# The reader in a window of its own: cat waits for the first print, less stops
# reading at its first screen (without less, head shows the start and stops).
pager=less
command -v less >/dev/null 2>&1 || pager="(head -c 4096; exec sleep 600)"
tm new-window -d -n reader "cd '$VK_WORK' && cat PRN | $pager"
rm -f "$VK_WORK/pid"
type_line "clear; cd '$VK_WORK' && env -u VKTUTOR_PRINTER LC_ALL=C.UTF-8 bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\" \"\$@\"' '$VK_BIN'; echo \"STATUS=\$?\""
wait_for "SHFT-F1=edit cash flows"
VK_PID=$(cat "$VK_WORK/pid")
trap 'kill -KILL "$VK_PID" 2>/dev/null; vk_cleanup' EXIT

# 9,000 periods at 1 %: several hundred kilobytes of schedule.
press 9 0 0 0 F1
wait_for "F1  n=9000.00"
press 1 F2
wait_for "F2  i=1.00"
press 1 0 0 0 0 s F3
wait_for "F3 pv=-10000.00"
press F4
wait_for "F4pmt=100.00"
tm send-keys -t "$VK_PANE" -l $'\e[1;5S'
wait_for "Printer not ready:" 20
pane | grep -qF "lines were dropped:" || fail "the box does not say why"
press Space
sleep 0.2
pane | grep -qF "Printer not ready:" && fail "the box stayed after a key"
# The keys still work.
press 2 Enter 3 +
wait_for "5.00"
tm capture-pane -p -t reader | grep -qF "Actuarial Amortization Schedule" || {
    tm capture-pane -p -t reader >&2
    fail "the pager does not show the schedule's start"
}
press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored
echo "printer pipe ok"
