#!/usr/bin/env bash
# Glyphs on the terminal: in a UTF-8 locale every screen byte goes out as the
# Unicode character of its code page 437 glyph, so none reaches the terminal as a
# control character (the menu's ↓↑ and ◄──┘ are bytes 25, 24, 17, 196, 217); in
# the C locale the frame is drawn with the terminal's line-drawing set.
set -u
. "$(dirname "$0")/tmux_common.bash"

start_shell 100 30

# UTF-8, with everything the pane receives recorded.
tm pipe-pane -t "$VK_PANE" -o "cat >> '$VK_WORK/raw'"
run_program C.UTF-8
press Space
wait_for "THE VORNEK(TM)"
press Space
wait_for_line '(TUTORIAL MENU:|^STATUS=[0-9]+$)'
if pane | grep -qF "TUTORIAL MENU:"; then
    pane | grep -qF "Use the ↓↑ (cursor) keys" || fail "arrows of the menu text"
    pane | grep -qF "press the ◄──┘ [Enter] key" || fail "Enter sign of the menu text"
    press End
    sleep 0.2
    press Enter
fi
expect_status 0
tm pipe-pane -t "$VK_PANE"
# Besides ESC, the cursor motions CR, LF, BS and TAB and the character set shifts
# SO and SI that the terminal's description puts in its attribute strings, no
# control byte came.
controls=$(LC_ALL=C tr -d '\033\r\n\b\t\016\017' <"$VK_WORK/raw" |
    LC_ALL=C tr -dc '\000-\037\177' | od -An -tx1)
[ -z "$controls" ] || fail "control bytes sent to the terminal:$controls"

# The C locale: corners and lines from the line-drawing set (tmux keeps them as
# the set's letters, l q k x m j, shown after a shift to the set).
run_program C
top=$(pane | sed -n 3p)
side=$(pane | sed -n 4p)
bottom=$(pane | sed -n 22p)
lines=$(printf 'q%.0s' $(seq 73))
[ "${top:0:78}" = "   l${lines}k" ] || fail "top of the frame in the C locale: $top"
[ "${bottom:0:78}" = "   m${lines}j" ] || fail "bottom of the frame in the C locale: $bottom"
[ "${side:3:1}${side:77:1}" = "xx" ] || fail "sides of the frame in the C locale: $side"
pane -e | sed -n 3p | grep -q $'\x0e' || fail "the frame is not in the line-drawing set"
leave_program
expect_status 0
expect_restored
echo "ok"
