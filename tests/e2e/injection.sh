#!/usr/bin/env bash
# A help text full of terminal controls: ESC and CSI sequences (clear screen,
# colours, reports the terminal would answer), OSC sequences (window title,
# clipboard), BEL, the other C0 bytes and the C1 bytes 128 to 159 (0x9B is the
# 8-bit CSI). In lesson 1's help view each byte shows as its code page 437
# glyph, and nothing from the file reaches the terminal as a control: the bytes
# sent while the view is drawn and scrolled carry no OSC, no BEL, none of the
# file's sequences and no C1 control (in UTF-8 no U+0080 to U+009F and nothing
# that is not UTF-8; in Latin-1 no byte 0x80 to 0x9F; in the C locale no byte
# above 0x7F), the window title stays and no clipboard buffer is made. Run in a
# UTF-8 locale, the C locale and, when it can be had, a Latin-1 locale.
set -u
. "$(dirname "$0")/tmux_common.bash"
. "$(dirname "$0")/locales.bash"

# The help text: eight lines of controls, then the real help text.
mkdir -p "$VK_WORK/run"
{
    printf 'CSI:\e[2J\e[31mRED\e[0m|\e[6n|\e[c|\n'
    printf 'OSC:\e]0;HACKED\a\e]52;c;SGVsbG8=\a|\n'
    printf 'C0:\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16'
    printf '\x17\x18\x19\x1b\x1c\x1d\x1e\x1f\x7f|NUL:\x00|\n'
    printf 'C1:\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f'
    printf '\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f|\n'
    printf '8BIT:\x9b2J\x9b31mX\x9d0;HACKED\x9c\x90q\x9c|\n'
    printf 'ESC:\ec\e(0lqk\e(B\e#8\e7\e8\eZ\eP+q544e\e\\|\n'
    printf 'HIGH:\xa0\xb0\xb1\xb2\xdb\xe0\xe1\xf8\xfb\xfe|\n'
    printf 'END8\n'
    cat "$VK_ROOT/vk_help.gen"
} >"$VK_WORK/run/vk_help.gen"

# The eight lines as the help view shows them: in UTF-8 every byte's glyph; in
# the C locale the line-drawing set's arrows, bullet, diamond, shades, block,
# degree and pound where the glyph has one (written here as those glyphs) and a
# close ASCII letter elsewhere.
utf8_rows=(
    'CSI:←[2J←[31mRED←[0m|←[6n|←[c|'
    'OSC:←]0;HACKED•←]52;c;SGVsbG8=•|'
    'C0:☺☻♥♦♣♠•◘♂♀♫☼►◄↕‼¶§▬↨↑↓←∟↔▲▼⌂|NUL: |'
    'C1:ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ|'
    '8BIT:¢2J¢31mX¥0;HACKED£Éq£|'
    'ESC:←c←(0lqk←(B←#8←7←8←Z←P+q544e←\|'
    'HIGH:á░▒▓█αß°√■|'
    'END8'
)
c_rows=(
    'CSI:←[2J←[31mRED←[0m|←[6n|←[c|'
    'OSC:←]0;HACKED•←]52;c;SGVsbG8=•|'
    'C0:oO*◆**•#MFd*→←|!PS_|↑↓←L-↑↓^|NUL: |'
    'C1:CueaaaaceeeiiiAAEaAooouuyOUc£YPf|'
    '8BIT:c2Jc31mXY0;HACKED£Eq£|'
    'ESC:←c←(0lqk←(B←#8←7←8←Z←P+q544e←\|'
    'HIGH:a▒▒▒█aB°v#|'
    'END8'
)
# In Latin-1 the accented letters of the C1 line go out as their Latin-1 bytes.
latin1_c1=$'C1:\xc7\xfc\xe9\xe2\xe4\xe0\xe5\xe7\xea\xeb\xe8\xef\xee\xec\xc4\xc5\xc9\xe6\xc6\xf4\xf6\xf2\xfb\xf9\xff\xd6\xdc\xa2'

# Problems in the bytes the terminal got: any control byte but the cursor
# motions, SO, SI and ESC; OSC; the file's own sequences; and for the locale
# ($2: utf8, latin1 or c) the bytes that would be C1 controls.
stream_faults() {
    perl -0777 -ne '
        my @bad;
        push @bad, "BEL" if /\x07/;
        push @bad, "control bytes" if /[\x00-\x06\x0b\x0c\x10-\x1a\x1c-\x1f\x7f]/;
        push @bad, "OSC" if /\e\]/;
        for my $s ("\e[2J", "\e[31mRED", "\e[6n", "\e[c", "\ec", "\e(0", "\e#8", "\e7\e8",
                   "\eZ", "\eP") {
            (my $shown = $s) =~ s/\e/ESC /g;
            push @bad, $shown if index($_, $s) >= 0;
        }
        my $locale = $ENV{VK_STREAM_LOCALE};
        if ($locale eq "utf8") {
            my $text = $_;
            push @bad, "not UTF-8" unless utf8::decode($text);
            push @bad, "U+0080 to U+009F" if /\xc2[\x80-\x9f]/;
        } elsif ($locale eq "latin1") {
            push @bad, "bytes 0x80 to 0x9F" if /[\x80-\x9f]/;
        } else {
            push @bad, "bytes above 0x7F" if /[\x80-\xff]/;
        }
        print join(", ", @bad);' "$1"
}

# Wait until the recording has stopped growing.
wait_recorded() {
    local size=-1 now waited=0 still=0
    while [ "$still" -lt 3 ]; do
        sleep 0.05
        now=$(wc -c <"$1")
        if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0; fi
        size=$now
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "the recording kept growing"
    done
}

start_shell 80 25
type_line "unset HISTFILE" # no history written into the directory removed at the end
wait_for_prompt
tm set -g set-clipboard on

# The checks can see what they look for: the same OSC sequences from the shell
# set the title and make a buffer.
type_line "printf '\\033]0;PROBE\\007\\033]52;c;UFJPQkU=\\007'"
waited=0
until [ "$(pane_flag pane_title)" = PROBE ] && [ -n "$(tm list-buffers)" ]; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -gt 200 ] && fail "tmux takes no title or clipboard from OSC: the checks would see nothing"
done
tm delete-buffer
tm select-pane -t "$VK_PANE" -T vk-title

latin1=$(latin1_locale)
[ -n "$latin1" ] || echo "no Latin-1 locale here: that run is skipped"
for locale in C.UTF-8 C $latin1; do
    case "$locale" in
    C.UTF-8) kind=utf8 ;;
    C) kind=c ;;
    *) kind=latin1 ;;
    esac
    [ "$kind" = latin1 ] && use_made_locales 1
    VK_DIR="$VK_WORK/run" run_program "$locale"
    press Space
    wait_for "THE VORNEK(TM)"
    press Space
    wait_for "TUTORIAL MENU:"
    press Enter
    wait_for "Welcome to The Vornek(tm) Tutorial."
    press Space Space Space Space Space Space
    wait_for "(F10) lists the rest."

    # Page 8 opens the help view: record it drawn, scrolled down and back.
    rm -f "$VK_WORK/raw"
    tm pipe-pane -t "$VK_PANE" -o "cat >> '$VK_WORK/raw'"
    press Space
    wait_for "Help Information"
    wait_for "END8"
    if [ "$kind" != latin1 ]; then # tmux reads Latin-1 bytes as broken UTF-8
        shown=$(decoded_pane | sed 's/\x1b\[[0-9;]*m//g')
        for k in 0 1 2 3 4 5 6 7; do
            line=$(sed -n "$((14 + k))p" <<<"$shown")
            if [ "$kind" = utf8 ]; then want=${utf8_rows[$k]}; else want=${c_rows[$k]}; fi
            got=${line:2:75}
            got=${got%"${got##*[! ]}"}
            [ "$got" = "$want" ] || fail "help line $((k + 1)) in $locale: \"$got\", not \"$want\""
        done
    fi
    press PageDown
    wait_for_line '^. +HELP FOR THE VORNEK CALCULATOR'
    press Home
    wait_for_line '^. CSI:'
    wait_recorded "$VK_WORK/raw"
    tm pipe-pane -t "$VK_PANE"

    [ -s "$VK_WORK/raw" ] || fail "nothing recorded in $locale"
    problems=$(VK_STREAM_LOCALE=$kind stream_faults "$VK_WORK/raw")
    [ -z "$problems" ] || fail "sent to the terminal from the help text in $locale: $problems"
    if [ "$kind" = latin1 ]; then
        perl -0777 -ne 'BEGIN { $want = shift } exit(index($_, $want) >= 0 ? 0 : 1)' \
            "$latin1_c1" "$VK_WORK/raw" ||
            fail "the C1 line's letters did not go out in Latin-1"
    fi
    [ "$(pane_flag pane_title)" = vk-title ] || fail "the window title became \"$(pane_flag pane_title)\" in $locale"
    [ -z "$(tm list-buffers)" ] || fail "a clipboard buffer was made in $locale: $(tm list-buffers)"

    # ESC ends the view, ESC at the error window ends the lesson, then the end.
    press Escape
    wait_for "Above is the error window."
    press Escape
    wait_for "TUTORIAL MENU:"
    press End Enter
    expect_status 0
    expect_restored
    [ "$kind" = latin1 ] && use_made_locales 0
    echo "$locale: ok"
done
echo "ok"
