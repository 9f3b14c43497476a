#!/usr/bin/env bash
# Bytes from the terminal that are no key the menu acts on: focus reports, mouse
# reports, a bracketed paste, the terminal's answers to queries, a control
# sequence longer than the input buffer, broken UTF-8, NUL, then a burst of
# random bytes. Each is read and let go: the program stays alive, does not
# spin, leaves the screen as it was (for the burst: still the menu), and still
# answers the keys that end it normally.
set -u
. "$(dirname "$0")/tmux_common.bash"

# Hex words for send-keys -H.
hex_of() { printf '%s' "$1" | od -An -v -tx1; }
send_hex() {
    # shellcheck disable=SC2086 # one word for each byte
    tm send-keys -t "$VK_PANE" -H $1
}

# Wait until the program has read all that was typed and sleeps waiting for
# more (a program that spins never sleeps).
wait_idle() {
    local tty waited=0 asleep=0
    tty=$(pane_flag pane_tty)
    while [ "$asleep" -lt 3 ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "the program did not come to rest after $1"
        kill -0 "$VK_PID" 2>/dev/null || fail "the program ended at $1"
        local unread state
        unread=$(perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die;
            my $n = pack("i", 0); ioctl($t, 0x541B, $n) or die; print unpack("i", $n)' "$tty")
        state=$(sed 's/.*) //' "/proc/$VK_PID/stat" | cut -d' ' -f1)
        if [ "$unread" = 0 ] && [ "$state" = S ]; then asleep=$((asleep + 1)); else asleep=0; fi
    done
}

long_csi=$'\e['$(printf '1;%.0s' $(seq 400))m
cases=(
    "focus reports|"$'\e[I\e[O'
    "X10 mouse report|"$'\e[M !!\e[M#!!'
    "SGR mouse reports|"$'\e[<0;10;10M\e[<0;10;10m\e[<64;1;1M'
    "bracketed paste|"$'\e[200~paste\tme\e[201~'
    "device attributes answer|"$'\e[?1;2c\e[>84;0;0c'
    "cursor position answer|"$'\e[12;40R'
    "DCS answer|"$'\eP>|tmux 3.3a\e\\'
    "OSC colour answers|"$'\e]11;rgb:0000/0000/0000\e\\\e]10;rgb:ffff/ffff/ffff\a'
    "control sequence of 800 bytes|$long_csi"
    "broken UTF-8|"$'\xff\xfe\xc3\x80\x80\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80'
    "UTF-8 letters|"$'\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80'
)

start_shell 80 25
type_line "unset HISTFILE" # no history written into the directory removed at the end
wait_for_prompt
run_program
press Space
wait_for "THE VORNEK(TM)"
press Space
wait_for "TUTORIAL MENU:"
wait_idle "the menu"
menu=$(pane -e)

for c in "${cases[@]}"; do
    what=${c%%|*}
    bytes=${c#*|}
    send_hex "$(hex_of "$bytes")"
    wait_idle "the $what"
    [ "$(pane -e)" = "$menu" ] || fail "the menu changed at the $what"
done
# NUL comes as a key of its own (Ctrl-Space).
send_hex 00
wait_idle "NUL"
[ "$(pane -e)" = "$menu" ] || fail "the menu changed at NUL"

# Random bytes, the same each run, without the characters that send a signal
# (Ctrl-C, Ctrl-\, Ctrl-Z) and without those that could make up an Enter
# (CR, LF, and the M, u and ~ that end the Enter of the keypad and its forms).
burst=$(perl -e 'srand(1234); my @b;
    while (@b < 3000) { my $x = int(rand(256));
        push @b, $x unless grep { $_ == $x } (0x03, 0x0a, 0x0d, 0x1a, 0x1c, ord("M"), ord("u"), ord("~")) }
    print join(" ", map { sprintf "%02x", $_ } @b)')
send_hex "$burst"
wait_idle "the burst of random bytes"
pane | grep -qF "TUTORIAL MENU:" || fail "the menu is gone after the burst of random bytes"

press End Enter
expect_status 0
expect_restored
echo "ok"
