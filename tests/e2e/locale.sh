#!/usr/bin/env bash
# Locales that cannot write the PC's glyphs: in the C locale and in a Latin-1
# locale the sponsor and title screens, the menu, a lesson page with the keypad
# and the financial display, and a schedule view with its key strip look as in
# UTF-8, cell for cell and colour for colour, except that every box-drawing
# character, shade, block and arrow is drawn from the terminal's line-drawing
# set (one of its letters between SO and SI): no question mark, letter or
# stray byte stands in for a frame.
set -u
. "$(dirname "$0")/tmux_common.bash"
. "$(dirname "$0")/locales.bash"

# A UTF-8 screen as the line-drawing set can show it: one kind of line for the
# PC's single and double lines, one shade, one block, one of each arrow.
as_line_drawing() {
    perl -CSD -Mutf8 -pe '
        tr/╔╒╓╗╖╕╚╙╘╝╜╛═║╠╞╟╣╡╢╦╤╥╩╧╨╬╪╫░▓▄▌▐▀▲▼►◄♦∙·/┌┌┌┐┐┐└└└┘┘┘─│├├├┤┤┤┬┬┬┴┴┴┼┼┼▒▒████↑↓→←◆••/;'
}

screens=(sponsor title menu lesson schedule)

# Run through the screens in a locale, keeping each in $VK_WORK/<locale>.<screen>.
take_screens() {
    local locale=$1
    run_program "$locale"
    decoded_pane >"$VK_WORK/$locale.sponsor"
    press Space
    wait_for "THE VORNEK(TM)"
    decoded_pane >"$VK_WORK/$locale.title"
    press Space
    wait_for "TUTORIAL MENU:"
    decoded_pane >"$VK_WORK/$locale.menu"
    press Down Down Enter
    wait_for "Payment and Loan Amortization Tutorial"
    press Space Space Space Space f 5 F1
    wait_for "F1  n=5.00"
    wait_for "...press any key to continue (or ESC to exit)..."
    decoded_pane >"$VK_WORK/$locale.lesson"
    press Space 1 2 F2 Space Space 1 0 0 0 0 s F3 Space F4 Space Space Space
    wait_for "...press and hold [Alt]+[F4] to continue..."
    tm send-keys -t "$VK_PANE" -l $'\e[1;3S'
    wait_for "ESC=exit amortization"
    wait_for "PAYMENT AMORTIZATION"
    decoded_pane >"$VK_WORK/$locale.schedule"
    press Escape
    wait_for "...press any key to continue (or ESC to exit)..."
    press Space
    wait_for "TUTORIAL MENU:"
    press End Enter
    expect_status 0
    expect_restored
}

start_shell 80 25
type_line "unset HISTFILE" # no history written into the directory removed at the end
wait_for_prompt
take_screens C.UTF-8
for screen in "${screens[@]}"; do
    as_line_drawing <"$VK_WORK/C.UTF-8.$screen" >"$VK_WORK/want.$screen"
done
# The UTF-8 screens do have frames to compare.
grep -qF "╔" "$VK_WORK/C.UTF-8.sponsor" || fail "no double frame on the UTF-8 sponsor screen"
grep -qF "┌" "$VK_WORK/C.UTF-8.schedule" || fail "no single frame on the UTF-8 schedule screen"

latin1=$(latin1_locale)
[ -n "$latin1" ] || echo "no Latin-1 locale here: that run is skipped"
for locale in C $latin1; do
    [ "$locale" != C ] && use_made_locales 1
    take_screens "$locale"
    [ "$locale" != C ] && use_made_locales 0
    for screen in "${screens[@]}"; do
        if ! cmp -s "$VK_WORK/want.$screen" "$VK_WORK/$locale.$screen"; then
            diff <(cat -v "$VK_WORK/want.$screen") <(cat -v "$VK_WORK/$locale.$screen") >&2
            fail "the $screen screen in $locale is not the UTF-8 one in the line-drawing set"
        fi
    done
    echo "$locale: ok"
done
echo "ok"
