#!/usr/bin/env bash
# Ending the program by a signal at the sponsor screen: SIGTERM, SIGINT (also as
# Ctrl-C), SIGHUP and SIGQUIT end it with 128 + the signal's number, and the
# terminal is given back each time (normal screen, cursor, line modes).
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
echo "ok"
