#!/usr/bin/env bash
# The terminal going away under the program: closing its tmux window hangs up the
# pty. With SIGHUP caught the program ends by it; with SIGHUP ignored it sees the
# end of input instead. Either way it ends at once with status 129, no busy loop.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30
# trap '' leaves SIGHUP ignored in the program; a trap with a command does not.
for trap_action in "true" ""; do
    rm -f "$VK_WORK/status" "$VK_WORK/pid"
    tm new-window -d -n hangup "trap '$trap_action' HUP; cd '$VK_ROOT' && \
        LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\"' '$VK_BIN'; \
        echo \$? > '$VK_WORK/status'"
    VK_PANE=hangup wait_for "Press any key to continue"
    pid=$(cat "$VK_WORK/pid")
    tm kill-window -t hangup
    wait_gone "$pid"
    waited=0
    until [ -s "$VK_WORK/status" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "no exit status (trap '$trap_action')"
    done
    [ "$(cat "$VK_WORK/status")" = 129 ] ||
        fail "status $(cat "$VK_WORK/status") after the hang-up (trap '$trap_action')"
done
echo "ok"
