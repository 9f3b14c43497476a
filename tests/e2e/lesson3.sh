#!/usr/bin/env bash
# Lesson 3 with real keys: from the menu through every key page to its payment
# schedule, reached with Alt+Shift+F4 as a desktop that keeps Alt-F4 for itself
# would need, scrolled, left with ESC, and back to the menu and the end.
source "$(dirname "$0")/tmux_common.bash"

start_shell 80 25
run_program
press Space
wait_for "THE VORNEK(TM)"
press Space
wait_for "TUTORIAL MENU:"
press Down Down Enter
wait_for "Payment and Loan Amortization Tutorial"

# Pages 1 to 4 turn with any key.
for page in 1 2 3 4; do press Space; sleep 0.1; done
wait_for "...press [f] to continue..."
press C                     # the wrong case only rings
sleep 0.1
press f
wait_for "...press [5] then [F1] to continue..."
press F1                    # before "5": refused
sleep 0.1
press 5 F1
wait_for "F1  n=5.00"
press Space
wait_for "...type [12] then press [F2] to continue..."
press 1 2 F2
wait_for "F2  i=12.00"
press Space Space
wait_for "...type [10000],[s], and [F3] to continue..."
press 1 0 0 0 0 s F3
wait_for "F3 pv=-10000.00"
press Space
wait_for "...press [F4] to continue..."
press F4
wait_for "F4pmt=2774.10"
press Space Space Space
wait_for "...press and hold [Alt]+[F4] to continue..."

# Alt+Shift+F4 in xterm's form reaches the lesson as Alt-F4.
tm send-keys -t "$VK_PANE" -l $'\e[1;4S'
wait_for "PAYMENT AMORTIZATION"
pane | grep -qE '^│   1       2774\.10       1200\.00       1574\.10      -8425\.90' ||
    fail "first period row missing"
pane | grep -qF "ESC=exit amortization" || fail "report key strip missing"
press End
wait_for "=========="
pane | grep -qE '13870\.50 +3870\.48 +10000\.02 +0\.02' || fail "totals line missing"
press Escape
wait_for "...press any key to continue (or ESC to exit)..."
pane | grep -qF "ESC=exit amortization" && fail "the report strip stayed after the schedule"
pane | grep -qF " 0.00" || fail "display line not back to its resting text"
press Space
wait_for "TUTORIAL MENU:"
press End
sleep 0.2
press Enter
expect_status 0
expect_restored
echo "lesson 3 ok"
