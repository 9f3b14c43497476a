#!/usr/bin/env bash
# The bell: two arguments ring it before the window kit takes the terminal (so
# it comes before the switch to the alternate screen), and a character key in
# the menu rings it again.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30
tm pipe-pane -t "$VK_PANE" -o "cat >> '$VK_WORK/raw'"
VK_ARGS="1 2" run_program
bells() { LC_ALL=C tr -dc '\007' <"$VK_WORK/raw" | wc -c; }
before=$(LC_ALL=C tr '\n' ' ' <"$VK_WORK/raw" | LC_ALL=C sed 's/\x1b\[?1049h.*//' | LC_ALL=C tr -dc '\007' | wc -c)
[ "$before" -ge 1 ] || fail "no bell before the screen was taken"
first=$(bells)
press Space
wait_for "THE VORNEK(TM)"
press Space
wait_for_line '(TUTORIAL MENU:|^STATUS=[0-9]+$)'
if pane | grep -qF "TUTORIAL MENU:"; then
    press x
    waited=0
    until [ "$(bells)" -gt "$first" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "no bell at a character key in the menu"
    done
    press End
    sleep 0.2
    press Enter
fi
expect_status 0
expect_restored
echo "ok"
