#!/usr/bin/env bash
# Every way the program can end, at every kind of place it waits: SIGINT,
# SIGTERM, SIGHUP, SIGUSR1 (a signal the program does not use), SIGSEGV sent
# from outside (a crash), the end of its input (the terminal it reads from
# closing while the one it draws on stays) and the normal end, each at the menu,
# inside a lesson (lesson 3 with its financial display), inside a schedule view
# (lesson 3's), inside the help view (lesson 1) and at the menu while the
# terminal is too small and only the notice of the size shows. Each time the
# exit status is the one promised (128 + the signal, 129 for the end of input,
# 0 for the normal end), the terminal is given back (normal screen, cursor,
# keypad and line modes, the same stty -g) and nothing of the program's screen
# is left on the shell's.
set -u
. "$(dirname "$0")/tmux_common.bash"

# The pane whose terminal the program reads its keys from.
KEYS=$VK_PANE
send() { tm send-keys -t "$KEYS" "$@"; }

# Run the program drawing on the main pane but reading from the terminal of a
# second window, which can then be closed under it.
run_reading_elsewhere() {
    rm -f "$VK_WORK/pid" "$VK_WORK/keys_tty"
    tm new-window -d -n keys "tty > '$VK_WORK/keys_tty'; exec sleep 600"
    local waited=0
    until [ -s "$VK_WORK/keys_tty" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "the window for the keys did not start"
    done
    KEYS=keys
    type_line "clear; cd '$VK_ROOT' && LC_ALL=C.UTF-8 VKTUTOR_PRINTER=/dev/null bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\"' '$VK_BIN' < '$(cat "$VK_WORK/keys_tty")'; echo \"STATUS=\$?\""
    wait_for "Press any key to continue"
    VK_PID=$(cat "$VK_WORK/pid")
}

# The places, each reached from the sponsor screen.
at_menu() {
    send Space
    wait_for "THE VORNEK(TM)"
    send Space
    wait_for "TUTORIAL MENU:"
}
# Lesson 3, page 7: n stored and shown in the financial display, any key awaited.
at_lesson() {
    at_menu
    send Down Down Enter
    wait_for "Payment and Loan Amortization Tutorial"
    send Space Space Space Space f 5 F1
    wait_for "F1  n=5.00"
    wait_for "...press any key to continue (or ESC to exit)..."
}
# Lesson 3's payment schedule, reached with Alt-F4 as xterm sends it.
at_schedule() {
    at_lesson
    send Space 1 2 F2 Space Space 1 0 0 0 0 s F3 Space F4 Space Space Space
    wait_for "...press and hold [Alt]+[F4] to continue..."
    send -l $'\e[1;3S'
    wait_for "ESC=exit amortization"
    wait_for "PAYMENT AMORTIZATION"
}
# Lesson 1, page 8: the help view over the lesson's text.
at_help() {
    at_menu
    send Enter
    wait_for "Welcome to The Vornek(tm) Tutorial."
    send Space Space Space Space Space Space Space
    wait_for "Help Information"
    wait_for "HELP FOR THE VORNEK CALCULATOR"
}

# The menu with the terminal below 80 x 25: only the notice of the size shows.
at_notice() {
    at_menu
    tm resize-window -t "$VK_PANE" -x 60 -y 20
    wait_for "this one is 60 x 20"
}

# The normal end from each place: back to the menu, then its last item.
leave_from_menu() { send End Enter; }
leave_from_lesson() {
    send Escape
    wait_for "TUTORIAL MENU:"
    leave_from_menu
}
leave_from_schedule() {
    send Escape
    wait_for "...press any key to continue (or ESC to exit)..."
    send Space
    wait_for "TUTORIAL MENU:"
    leave_from_menu
}
leave_from_notice() {
    tm resize-window -t "$VK_PANE" -x 80 -y 25
    wait_for "TUTORIAL MENU:"
    leave_from_menu
}
leave_from_help() {
    send Escape
    wait_for "Above is the error window."
    send Escape
    wait_for "TUTORIAL MENU:"
    leave_from_menu
}

# Nothing the program drew is on the shell's screen after it ended.
expect_clean() {
    local shown
    shown=$(pane)
    case "$shown" in
    *Vornek* | *VORNEK* | *┌* | *│* | *║* | *"press any key"*)
        fail "the program's screen is left on the shell's ($1)" ;;
    esac
}

start_shell 80 25
type_line "unset HISTFILE; ulimit -c 0" # no history or core left in the directories used
wait_for_prompt
for place in menu lesson schedule help notice; do
    for ending in INT:130 TERM:143 HUP:129 USR1:138 SEGV:139 EOF:129 END:0; do
        how=${ending%%:*} status=${ending##*:}
        KEYS=$VK_PANE
        if [ "$how" = EOF ]; then run_reading_elsewhere; else run_program; fi
        "at_$place"
        case "$how" in
        END) "leave_from_$place" ;;
        EOF) tm kill-window -t keys ;;
        *) kill -s "$how" "$VK_PID" || fail "cannot send SIG$how ($place)" ;;
        esac
        wait_gone "$VK_PID"
        tm resize-window -t "$VK_PANE" -x 80 -y 25
        expect_status "$status"
        expect_clean "$how at the $place"
        expect_restored
        echo "$how at the $place: ok"
    done
done
echo "ok"
