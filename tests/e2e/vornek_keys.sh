#!/usr/bin/env bash
# The storage registers, the range of periods and a schedule written as CSV,
# with real keys: lesson 3's loan typed, a register stored, added to and shown
# in its window, periods 2 to 3 amortized onto the stack, the schedule shown and
# written to payment.csv in the current directory (the same bytes as the
# command line's --csv), asked before it is replaced, a directory of its name
# left alone and a failed write said; the registers kept to the next start, then
# cleared after the question.
set -u
source "$(dirname "$0")/tmux_common.bash"

READY="SHFT-F1=edit cash flows"
STATE=$VK_WORK/.local/state/vornek/state
# Run in the work directory, which the CSV goes to; the help text is found there.
export VK_DIR=$VK_WORK
cp "$VK_ROOT"/*.gen "$VK_WORK/"

start_shell 80 25
run_program C.UTF-8 "$READY"
type_lesson3_loan

# 7 into register 3, then 2 added to it: the window shows 9.
press 7 S 3
wait_for "X=7.00"
press 2 S +
wait_for "STO+ 0 to 9"
press 3
wait_for "X=2.00"
press V
wait_for "Storage Registers"
pane | grep -qE '║  R3 +9\.00 ║' || fail "register 3 is not 9.00 in the window"
press x
sleep 0.2
pane | grep -qF "Storage Registers" && fail "the registers window stayed"
press R 3
wait_for "X=9.00"

# Periods 2 to 3: interest 1011.11 + 799.55, principal 1762.99 + 1974.55,
# 4688.36 owed after them.
press 2 Enter 3 B
wait_for "X=1810.66"
pane | grep -qF "Y=3737.54" || fail "the principal of the range is not in Y"
pane | grep -qF "Z=-4688.36" || fail "the balance after the range is not in Z"
pane | grep -qF "F4pmt=2774.10" || fail "the range changed pmt"

# The schedule, written as CSV from its view.
tm send-keys -t "$VK_PANE" -l $'\e[1;4S'
wait_for "PAYMENT AMORTIZATION"
pane | grep -qF "w=write payment.csv" || fail "the view does not name the CSV file"
press w
wait_for "CSV WRITTEN"
press Space
sleep 0.2
[ -f "$VK_WORK/payment.csv" ] || fail "no payment.csv in the current directory"
"$VK_BIN" schedule payment --csv n=5 i=12 pv=-10000 >"$VK_WORK/expected.csv" ||
    fail "the command line's CSV failed"
cmp -s "$VK_WORK/payment.csv" "$VK_WORK/expected.csv" ||
    fail "payment.csv differs from the command line's: $(diff "$VK_WORK/payment.csv" "$VK_WORK/expected.csv")"
ls -a "$VK_WORK" | grep -q '^\.payment\.csv\.' && fail "a temporary file was left"

# An existing file is replaced only after y.
echo old >"$VK_WORK/payment.csv"
press w
wait_for "payment.csv exists: replace it? (y/n)"
press n
sleep 0.3
[ "$(cat "$VK_WORK/payment.csv")" = old ] || fail "payment.csv was replaced after n"
press w
wait_for "payment.csv exists: replace it? (y/n)"
press y
wait_for "CSV WRITTEN"
press Space
sleep 0.2
cmp -s "$VK_WORK/payment.csv" "$VK_WORK/expected.csv" || fail "payment.csv not replaced after y"

# A directory of that name is left alone; a directory that cannot be written
# to is said, and leaves no file.
rm "$VK_WORK/payment.csv"
mkdir "$VK_WORK/payment.csv"
press w
wait_for "is not a plain file: left alone"
press Space
sleep 0.2
rmdir "$VK_WORK/payment.csv"
if [ "$(id -u)" != 0 ]; then
    chmod 555 "$VK_WORK"
    press w
    wait_for "Cannot write payment.csv:"
    pane | grep -qF "Permission denied" || fail "the failed write does not say why"
    press Space
    sleep 0.2
    chmod 755 "$VK_WORK"
    [ -e "$VK_WORK/payment.csv" ] && fail "a failed write left payment.csv"
fi
press Escape
wait_for "$READY"

press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored
grep -qx "sto\[3\] = 9" "$STATE" || fail "register 3 is not in the state file"

# Kept to the next start; C asks, and y clears.
run_program C.UTF-8 "$READY"
press V
wait_for "Storage Registers"
pane | grep -qE '║  R3 +9\.00 ║' || fail "register 3 was not kept"
press x
press C
wait_for "Clear storage registers 0-9? (y/n)"
press y
sleep 0.2
press V
wait_for "Storage Registers"
pane | grep -qE '║  R3 +0\.00 ║' || fail "C y did not clear register 3"
press x
press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored
echo "keys ok"
