#!/usr/bin/env bash
# Ending the program by a signal at the sponsor screen: SIGTERM, SIGINT (also as
# Ctrl-C), SIGHUP and SIGQUIT end it with 128 + the signal's number, and the
# terminal is given back each time (normal screen, cursor, line modes). Ctrl-Z
# gives the terminal back while the program is stopped, and fg takes it again.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30
for case in TERM:143 INT:130 HUP:129 QUIT:131 C-c:130; do
    how=${case%%:*} status=${case##*:}
    run_program
    if [ "$how" = C-c ]; then
        press C-c
    else
        kill -s "$how" "$VK_PID" || fail "cannot send SIG$how"
    fi
    expect_status "$status"
    expect_restored
done

run_program
press C-z
wait_for "Stopped"
expect_status 148 # the shell's note of the stop
expect_restored
type_line "fg; echo \"STATUS=\$?\""
wait_for "Press any key to continue"
[ "$(pane_flag alternate_on)" = 1 ] || fail "the screen was not taken again after fg"
press Space
wait_for "THE VORNEK(TM)"
kill -s TERM "$VK_PID"
expect_status 143
expect_restored
echo "ok"
