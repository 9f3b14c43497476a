#!/usr/bin/env bash
# The calculator remembers, with real keys: a loan entered and the stack display
# taken down, then quit; at the next start the registers and the displays are as
# they were, in ~/.local/state/vornek/state (directory 0700, file 0600). A
# register stored and SIGTERM, a factor stored in the editor and a hang-up: each
# is there at the next start. --reset moves the file aside, says where, and the
# calculator starts from the defaults.
set -u
source "$(dirname "$0")/tmux_common.bash"

# The default place of the state file, under the shell's own HOME.
STATE_DIR=$VK_WORK/.local/state/vornek
STATE=$STATE_DIR/state
READY="SHFT-F1=edit cash flows"

# Wait until the pane no longer shows this fixed text.
wait_until_gone() {
    local text=$1 waited=0
    while pane | grep -qF -- "$text"; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "\"$text\" still shown after 10s"
    done
}

start_shell 80 25
run_program C.UTF-8 "$READY"
pane | grep -qF "F1  n=0.00" || fail "a first run does not start from the defaults"
type_lesson3_loan
# Alt-F3 in xterm's form takes the stack display down.
tm send-keys -t "$VK_PANE" -l $'\e[1;3R'
wait_until_gone "  T="
press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
expect_restored

[ -f "$STATE" ] || fail "no state file at $STATE"
[ "$(stat -c %a "$STATE")" = 600 ] || fail "state file mode $(stat -c %a "$STATE")"
[ "$(stat -c %a "$STATE_DIR")" = 700 ] || fail "state directory mode $(stat -c %a "$STATE_DIR")"
grep -qx "pv = -10000" "$STATE" || fail "pv is not in the file"

run_program C.UTF-8 "$READY"
for line in "F1  n=5.00" "F2  i=12.00" "F3 pv=-10000.00" "F4pmt=2774.10" \
    "Financial Display" "Status Display"; do
    pane | grep -qF -- "$line" || fail "\"$line\" missing after the restart"
done
pane | grep -qF "  T=" && fail "the stack display came back"

# A register stored, then SIGTERM: the program ends in its wait for a key.
press 3 F5
wait_for "F5 fv=3.00"
kill -s TERM "$VK_PID" || fail "cannot send SIGTERM"
expect_status 143
expect_restored
run_program C.UTF-8 "$READY"
pane | grep -qF "F5 fv=3.00" || fail "fv was lost at SIGTERM"

# A factor stored in the editor, then a hang-up while the editor is open.
press F9
wait_for "EDIT PMT FACTORS"
press 0 . 5 Enter
wait_for "0.50"
kill -s HUP "$VK_PID" || fail "cannot send SIGHUP"
expect_status 129
grep -qx "fac\[1\] = 0.5" "$STATE" || fail "the factor was lost at the hang-up"

VK_ARGS=--reset run_program C.UTF-8 "$READY"
pane | grep -qF "F1  n=0.00" || fail "--reset did not start from the defaults"
pane | grep -qF "Financial Display" || fail "--reset did not bring the displays back"
press Escape
wait_for "Quit? (y/n)"
press y
expect_status 0
# Said before the screen was taken, so on the shell's screen, wrapped at 80.
pane -J | grep -qF "vornek: the old state is now in $STATE.old; starting from the defaults" ||
    fail "--reset did not say where the old state went"
grep -qx "pv = -10000" "$STATE.old" || fail "the old state is not in $STATE.old"
echo "persist ok"
