#!/usr/bin/env bash
# The calculator with real keys: lesson 3's loan typed and its payment computed,
# the schedule shown (with Alt+Shift+F4, as a desktop that keeps Alt-F4 needs),
# scrolled and left, the help view shown and left, the yield menu opened and
# left, n recalled, a division by zero refused with the stack kept, 2 + 2 = in
# 10 KEY mode, then ESC and y to quit with the terminal given back.
source "$(dirname "$0")/tmux_common.bash"

start_shell 80 25
run_program C.UTF-8 "SHFT-F1=edit cash flows"
pane | grep -qF "Financial Display" || fail "financial display missing at start"
pane | grep -qF "k CALC. MODE:RPN" || fail "status display missing at start"
type_lesson3_loan

# Alt+Shift+F4 in xterm's form reaches the calculator as Alt-F4.
tm send-keys -t "$VK_PANE" -l $'\e[1;4S'
wait_for "PAYMENT AMORTIZATION"
pane | grep -qE '^│   1       2774\.10       1200\.00       1574\.10      -8425\.90' ||
    fail "first period row missing"
press End
wait_for "=========="
# The calculator's schedule is settled: the last payment pays what remains.
pane | grep -qE '^│   5       2774\.08        297\.22       2476\.86          0\.00' ||
    fail "settled last row missing"
pane | grep -qE '13870\.48 +3870\.48 +10000\.00 +0\.00' || fail "totals line missing"
press Escape
wait_for "SHFT-F1=edit cash flows"
pane | grep -qF "PAYMENT AMORTIZATION" && fail "the schedule stayed after ESC"
pane | grep -qF "2774.10" || fail "the payment is gone from the display line"

press F10
wait_for "HELP FOR THE VORNEK CALCULATOR"
press Escape
wait_for "SHFT-F1=edit cash flows"
pane | grep -qF "Help Information" && fail "the help window stayed after ESC"

# Shift-F3 in xterm's form opens the yield menu, ESC leaves it; R then F1
# recalls n into X without computing it.
tm send-keys -t "$VK_PANE" -l $'\e[1;2R'
wait_for "YIELD MENU"
pane | grep -qF "ORLB     overall rate, rr and lbr" || fail "yield menu items missing"
press Escape
wait_for "SHFT-F1=edit cash flows"
pane | grep -qF "YIELD MENU" && fail "the yield menu stayed after ESC"
press R
press F1
wait_for "X=5.00"
pane | grep -qF "F1  n=5.00" || fail "recalling n changed it"

# 5 Enter 0 /: the box says nothing was changed, and 5 and 0 are still there.
for key in c 5 Enter 0 /; do press "$key"; done
wait_for "nothing was changed"
press Space
wait_for "Y=5.00"
pane | grep -qF "X=0.00" || fail "the division by zero changed X"
# Lesson 1's ten-key sum: k 2 + 2 = gives 4.
for key in k 2 + 2 =; do press "$key"; done
wait_for "X=4.00"
press k
wait_for "k CALC. MODE:RPN"

press Escape
wait_for "Quit? (y/n)"
press n
sleep 0.2
pane | grep -qF "Quit? (y/n)" && fail "n did not take the question away"
press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored
echo "calculator ok"
