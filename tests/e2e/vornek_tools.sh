#!/usr/bin/env bash
# The calculator's tools with real keys: a date and a number of days typed,
# Shift-F4 (in xterm's form) opening the tools menu, the date form filled from
# the stack and Enter giving the date 120 days on with its weekday; then two
# pairs added with z and their line's slope from the statistics menu (Shift-F5),
# and ESC and y to quit with the terminal given back.
source "$(dirname "$0")/tmux_common.bash"

start_shell 80 25
run_program C.UTF-8 "SHFT-F1=edit cash flows"
tm send-keys -t "$VK_PANE" -l "3.152027"
press Enter
tm send-keys -t "$VK_PANE" -l "120"
tm send-keys -t "$VK_PANE" -l $'\e[1;2S'
wait_for "TOOLS MENU"
pane | grep -qF "Accrued  a bond's accrued interest" || fail "tools menu items missing"
press Down
press Enter
wait_for "DATE (dates MM.DDYYYY)"
pane | grep -qF "From date    2027-03-15" || fail "the date from Y missing"
press Enter
press Enter
wait_for "2027-07-13 Tuesday"
pane | grep -qF "X=7.13" || fail "the date is not in X"

# Pairs (1, 2) and (3, 8): y Enter x z; the slope is 3.
press c
for pair in "2 1" "8 3"; do
    set -- $pair
    tm send-keys -t "$VK_PANE" -l "$1"
    press Enter
    tm send-keys -t "$VK_PANE" -l "$2"
    press z
done
wait_for "X=2.00"
tm send-keys -t "$VK_PANE" -l $'\e[15;2~'
wait_for "STATISTICS MENU"
for _ in 1 2 3 4 5 6; do press Down; done
press Enter
wait_for "X=3.00"

press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored
echo "tools ok"
