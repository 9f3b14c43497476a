#!/usr/bin/env bash
# Resizing in the middle of a lesson page (lesson 3 with its financial display)
# and of a scrolled schedule view: each time the terminal is below 80 x 25 the
# notice of the size needed stands in for the screen and a key typed then is
# dropped; a larger terminal shows the screen in its top left corner; and each
# time it is 80 x 25 again the screen is back as it was, every cell with its
# colours and the cursor where it was, also after a burst of resizes with no
# pause between them.
set -u
. "$(dirname "$0")/tmux_common.bash"

resize() { tm resize-window -t "$VK_PANE" -x "$1" -y "$2"; }

# The pane with its colours, the 80 x 25 the program draws on, and the cursor
# where it is shown.
shot() {
    pane -e
    local cursor
    cursor=$(tm display-message -p -t "$VK_PANE" '#{cursor_flag} #{cursor_x},#{cursor_y}')
    [ "${cursor%% *}" = 1 ] && echo "cursor at ${cursor#* }" || echo "cursor hidden"
}

# Wait until the pane shows exactly this capture again (with a third argument,
# only in its first 25 rows, the terminal being larger).
wait_same() {
    local want=$1 what=$2 waited=0 now
    [ $# -gt 2 ] && want=$(head -25 <<<"$want")
    until
        now=$(shot)
        [ $# -gt 2 ] && now=$(head -25 <<<"$now")
        [ "$now" = "$want" ]
    do
        sleep 0.05
        waited=$((waited + 1))
        if [ "$waited" -gt 200 ]; then
            diff <(printf '%s\n' "$want" | cat -v) <(printf '%s\n' "$now" | cat -v) >&2
            fail "the screen did not come back whole ($what)"
        fi
    done
}

# Wait until the program has read everything typed on its terminal (the bytes
# waiting on the terminal, FIONREAD, are none).
wait_read() {
    local tty waited=0
    tty=$(pane_flag pane_tty)
    until [ "$(perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die;
        my $n = pack("i", 0); ioctl($t, 0x541B, $n) or die; print unpack("i", $n)' "$tty")" = 0 ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "the program did not read its keys"
    done
}

# Below 80 x 25: the notice, a key that must be dropped, then 80 x 25 again and
# the screen as before. A larger terminal shows the screen as before in its
# top left corner.
cycle() {
    local before=$1 key=$2 what=$3 size cols rows
    for size in 60x20 79x25 80x24 40x10 100x30 79x24; do
        cols=${size%x*} rows=${size#*x}
        resize "$cols" "$rows"
        if [ "$cols" -lt 80 ] || [ "$rows" -lt 25 ]; then
            wait_for "this one is $cols x $rows" # at 40 columns the notice takes two rows
            pane | grep -qF "vktutor needs a terminal of 80 x 25;" || fail "no notice at $size ($what)"
            press "$key"
            wait_read
            pane | grep -qF "vktutor needs a terminal of 80 x 25" ||
                fail "the notice went away at a key ($what, $size)"
        else
            wait_same "$before" "$what, at $size" top
        fi
        resize 80 25
        wait_same "$before" "$what, after $size"
    done
    # A burst: the sizes change faster than the screen can be redrawn.
    resize 60 20
    resize 100 30
    resize 70 25
    resize 80 24
    resize 81 26
    resize 80 25
    wait_same "$before" "$what, after a burst of resizes"
}

start_shell 80 25
type_line "unset HISTFILE" # no history written into the directory removed at the end
wait_for_prompt
run_program
press Space
wait_for "THE VORNEK(TM)"
press Space
wait_for "TUTORIAL MENU:"
press Down Down Enter
wait_for "Payment and Loan Amortization Tutorial"
press Space Space Space Space f 5 F1
wait_for "F1  n=5.00"
wait_for "...press any key to continue (or ESC to exit)..."
page=$(shot)
# Space would turn the page: dropped while the notice shows.
cycle "$page" Space "lesson 3, page 7"
press Space # taken once the screen is whole
wait_for "...type [12] then press [F2] to continue..."

press 1 2 F2 Space Space 1 0 0 0 0 s F3 Space F4 Space Space Space
wait_for "...press and hold [Alt]+[F4] to continue..."
tm send-keys -t "$VK_PANE" -l $'\e[1;3S'
wait_for "ESC=exit amortization"
press PageDown
wait_for "=========="
pane | grep -qF "Prepared for:" && fail "PgDn did not scroll the view"
view=$(shot)
# PgUp would scroll the view back: dropped while the notice shows.
cycle "$view" PageUp "the schedule view"
press PageUp
wait_for "Prepared for:"

press Escape
wait_for "...press any key to continue (or ESC to exit)..."
press Space
wait_for "TUTORIAL MENU:"
press End Enter
expect_status 0
expect_restored
echo "ok"
