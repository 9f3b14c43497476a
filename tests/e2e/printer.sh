#!/usr/bin/env bash
# The printer under faults with trace lines on (`vktutor 9`, lesson 3's schedule
# writes them): a path that cannot be opened, a full device, a pipe whose reader
# has gone, a named pipe nobody reads, one whose reader never reads, a directory,
# and a link planted in a shared directory. The bytes are dropped: the program
# neither dies of the broken pipe nor waits for a reader; it ends as asked (the
# normal end with 0, SIGTERM with 143) without delay, and the terminal is given
# back; the file the planted link points at keeps its bytes. Each case runs in a
# window of its own, so one that fails leaves the others a sound terminal.
set -u
. "$(dirname "$0")/tmux_common.bash"

mkfifo "$VK_WORK/fifo" "$VK_WORK/stopped"
# A reader that holds the pipe open and never reads.
sleep 600 <"$VK_WORK/stopped" &
reader=$!
mkdir -m 1777 "$VK_WORK/shared"
mkdir -m 700 "$VK_WORK/mine"
echo "someone's own" >"$VK_WORK/mine/bashrc"
ln -s "$VK_WORK/mine/bashrc" "$VK_WORK/shared/PRN"
cases=(
    "/nonexistent/dir/PRN END 0"
    "/dev/full END 0"
    ">(true) END 0"
    ">(true) TERM 143"
    "$VK_WORK/fifo END 0"
    "$VK_WORK/fifo TERM 143"
    "$VK_WORK/stopped END 0"
    "$VK_WORK/mine END 0"
    "$VK_WORK/shared/PRN END 0"
)

# Lesson 3 up to its schedule, the schedule left, and back at the menu.
through_schedule() {
    press Space
    wait_for "THE VORNEK(TM)"
    press Space
    wait_for "TUTORIAL MENU:"
    press Down Down Enter
    wait_for "Payment and Loan Amortization Tutorial"
    press Space Space Space Space f 5 F1 Space 1 2 F2 Space Space 1 0 0 0 0 s F3 Space F4 Space Space Space
    wait_for "...press and hold [Alt]+[F4] to continue..."
    tm send-keys -t "$VK_PANE" -l $'\e[1;3S'
    wait_for "PAYMENT AMORTIZATION"
    pane | grep -qE '^│   1       2774\.10       1200\.00       1574\.10      -8425\.90' ||
        fail "first period row missing"
    press Escape
    wait_for "...press any key to continue (or ESC to exit)..."
    press Space
    wait_for "TUTORIAL MENU:"
}

# One case in a window of its own: printer path (a shell word), how it ends,
# the status expected.
run_case() {
    local printer=$1 how=$2 status=$3 name=$4
    tm new-window -d -n "$name" "env PS1='vk\$ ' HOME='$VK_WORK' HISTFILE=/dev/null bash --norc --noprofile"
    VK_PANE="$VK_PANE:$name"
    wait_for_prompt
    # A program left waiting or stopped must not outlive the test.
    trap '[ -s "$VK_WORK/pid" ] && kill -KILL "$(cat "$VK_WORK/pid")" 2>/dev/null' EXIT
    rm -f "$VK_WORK/pid"
    type_line "clear; cd '$VK_ROOT' && LC_ALL=C.UTF-8 VKTUTOR_PRINTER=$printer bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\" \"\$@\"' '$VK_BIN' 9; echo \"STATUS=\$?\""
    wait_for "Press any key to continue"
    VK_PID=$(cat "$VK_WORK/pid")
    through_schedule
    if [ "$how" = END ]; then press End Enter; else kill -s "$how" "$VK_PID"; fi
    local waited=0
    while kill -0 "$VK_PID" 2>/dev/null; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 100 ] && fail "still running 5 s after $how, the printer $printer: $(cat /proc/"$VK_PID"/wchan 2>/dev/null)"
    done
    # The status is looked for anywhere: a program killed before it gave the
    # terminal back leaves the shell writing into the middle of its screen.
    wait_for "STATUS="
    local got
    got=$(pane | grep -oE 'STATUS=[0-9]+' | tail -1)
    [ "$got" = "STATUS=$status" ] || fail "expected STATUS=$status, got $got"
    expect_restored
}

start_shell 80 25
type_line "unset HISTFILE" # no history written into the directory removed at the end
wait_for_prompt
failed=0
n=0
for c in "${cases[@]}"; do
    read -r printer how status <<<"$c"
    n=$((n + 1))
    if (run_case "$printer" "$how" "$status" "case$n"); then
        echo "printer $printer, $how: ok"
    else
        echo "printer $printer, $how: FAILED" >&2
        failed=1
    fi
done
kill "$reader" 2>/dev/null
[ "$(cat "$VK_WORK/mine/bashrc")" = "someone's own" ] || {
    echo "the file a planted link points at was written" >&2
    failed=1
}
[ "$failed" = 0 ] || exit 1
echo "ok"
