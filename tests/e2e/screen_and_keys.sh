#!/usr/bin/env bash
# The real program in tmux: the sponsor screen's frame drawn with its box-drawing
# glyphs and colours, keys read (a lone ESC, the menu's cursor keys with Ctrl),
# and the terminal given back after the normal end with status 0.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30
run_program

# The sponsor window: a double frame from row 2, column 3 to row 21, column 77.
screen=$(pane)
row() { sed -n "$(($1 + 1))p" <<<"$screen"; }
span() { local line; line=$(row "$1"); echo "${line:$2:$3}"; } # row, first column, width
double=$(printf '═%.0s' $(seq 73))
[ "$(span 2 0 78)" = "   ╔${double}╗" ] || fail "top of the frame: $(row 2)"
[ "$(span 21 0 78)" = "   ╚${double}╝" ] || fail "bottom of the frame: $(row 21)"
for r in 3 10 20; do
    line=$(row "$r")
    [ "${line:3:1}" = "║" ] && [ "${line:77:1}" = "║" ] || fail "sides of the frame, row $r: $line"
done
row 4 | grep -qF "THE VORNEK TUTORIAL" || fail "sponsor title missing"

# Colours: the frame and the title red on light grey, the body blue on light grey.
coloured=$(pane -e)
sgr_before() { # the SGR parameters in force before the first occurrence of $2 on row $1
    local line prefix
    line=$(sed -n "$(($1 + 1))p" <<<"$coloured")
    prefix=${line%%"$2"*}
    grep -o $'\e\\[[0-9;]*m' <<<"$prefix" | tr -d $'\e[m' | tr '\n' ';'
}
has_params() { # does the parameter list $1 contain every one of the rest?
    local list=";$1" p
    shift
    for p in "$@"; do
        case "$list" in *";$p;"*) ;; *) return 1 ;; esac
    done
}
has_params "$(sgr_before 2 ╔)" 31 47 || fail "frame colours: $(sgr_before 2 ╔)"
has_params "$(sgr_before 4 THE)" 31 47 || fail "title colours: $(sgr_before 4 THE)"
has_params "$(sgr_before 6 This)" 34 47 || fail "body colours: $(sgr_before 6 This)"

# A lone ESC is a key: it leaves the sponsor screen for the title screen.
press Escape
wait_for "THE VORNEK(TM)"
press Space

# Once the menu exists the bar is moved with Ctrl-PgDn, Ctrl-PgUp, Down and End
# (five items at a time for the Ctrl keys), then the last item ends the program.
wait_for_line '(TUTORIAL MENU:|^STATUS=[0-9]+$)'
if pane | grep -qF "TUTORIAL MENU:"; then
    items=("Overview of the Vornek" "Using the Calculator" "How to Compute Even"
        "How to Compute Uneven" "How to Compute Investment" "Exit Tutorial/Enter")
    bar_item() { # the one item drawn in colours unlike the others' (1 to 6)
        local i sgr=() line
        local shot
        shot=$(pane -e)
        for i in 0 1 2 3 4 5; do
            line=$(grep -F -- "${items[$i]}" <<<"$shot" | head -1)
            sgr[$i]=$(grep -o $'\e\\[[0-9;]*m' <<<"${line%%"${items[$i]}"*}" | tail -2 | tr -d '\n')
        done
        for i in 0 1 2 3 4 5; do
            local same=0 j
            for j in 0 1 2 3 4 5; do [ "${sgr[$i]}" = "${sgr[$j]}" ] && same=$((same + 1)); done
            [ "$same" = 1 ] && { echo $((i + 1)); return; }
        done
        echo 0
    }
    wait_bar() {
        local want=$1 waited=0
        until [ "$(bar_item)" = "$want" ]; do
            sleep 0.05
            waited=$((waited + 1))
            [ "$waited" -gt 200 ] && fail "menu bar not on item $want (on $(bar_item))"
        done
    }
    wait_bar 1
    press C-NPage
    wait_bar 6
    press C-PPage
    wait_bar 1
    press Down
    wait_bar 2
    press End
    wait_bar 6
    press Enter
fi

expect_status 0
expect_restored
echo "ok"
