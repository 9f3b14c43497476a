#!/usr/bin/env bash
# A terminal below 80 x 25 shows a notice of the size needed, keys typed then are
# dropped, and the screen comes back whole as soon as the terminal is large
# enough, at any moment of the wait for a key.
set -u
. "$(dirname "$0")/tmux_common.bash"

frame_whole() {
    local top bottom
    top=$(pane | sed -n 3p)
    bottom=$(pane | sed -n 22p)
    [ "${top:3:1}${top:77:1}${bottom:3:1}${bottom:77:1}" = "╔╗╚╝" ]
}
wait_frame() {
    local waited=0
    until frame_whole; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "the sponsor screen did not come back whole"
    done
}
resize() { tm resize-window -t "$VK_PANE" -x "$1" -y "$2"; }

start_shell 60 20
run_program C.UTF-8 "vktutor needs a terminal of 80 x 25; this one is 60 x 20"
press Space # dropped: nobody can see what it would answer
sleep 0.2
resize 100 30
wait_frame
pane | grep -qF "Press any key to continue" || fail "sponsor screen not back"
resize 79 25
wait_for "vktutor needs a terminal of 80 x 25; this one is 79 x 25"
resize 80 24
wait_for "this one is 80 x 24"
resize 80 25
wait_frame
pane | grep -qF "vktutor needs" && fail "notice left on the screen"
leave_program
expect_status 0
expect_restored
echo "ok"
