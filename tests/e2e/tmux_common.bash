# Shared by the tmux end-to-end scripts: a private tmux server with a shell in
# one pane, the program run from the repository root, and waits that poll the
# pane with a time limit. Source it with the binary and the repository root as
# the script's arguments. A script that cannot run here exits with VK_SKIP, which
# CTest reports as skipped.

VK_SKIP=77

VK_BIN=${1:?usage: script <vktutor binary> <repository root>}
VK_ROOT=${2:?usage: script <vktutor binary> <repository root>}

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit "$VK_SKIP"
fi

VK_BIN=$(cd "$(dirname "$VK_BIN")" && pwd)/$(basename "$VK_BIN")

# Characters count as characters here and in the pane; the program's own locale
# is chosen by run_program.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE
# The calculator keeps its state under the shell's HOME, $VK_WORK, never the user's.
unset VORNEK_STATE XDG_STATE_HOME
VK_WORK=$(mktemp -d)
VK_SOCKET="vktutor-e2e-$$-$RANDOM"
VK_PANE=main

tm() { tmux -L "$VK_SOCKET" -f "$VK_WORK/tmux.conf" "$@"; }

vk_cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$VK_WORK"
}
trap vk_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "---- pane ----" >&2
    tm capture-pane -p -t "$VK_PANE" >&2 2>/dev/null
    exit 1
}

# Start the server with a shell of this size; the terminal type is tmux's own
# when this machine knows it.
start_shell() {
    local cols=$1 rows=$2 term=screen
    infocmp tmux-256color >/dev/null 2>&1 && term=tmux-256color
    cat >"$VK_WORK/tmux.conf" <<CONF
set -g escape-time 10
set -g status off
set -g default-terminal $term
set -g history-limit 100
CONF
    tm new-session -d -s "$VK_PANE" -x "$cols" -y "$rows" \
        "env PS1='vk\$ ' HOME='$VK_WORK' HISTFILE=/dev/null bash --norc --noprofile" || fail "tmux did not start"
    wait_for_prompt
    # The shell's own terminal modes, to compare with after each run.
    type_line "clear; stty -g > '$VK_WORK/stty.shell'"
    wait_for_prompt
}

# The pane's text (-e: with its colours).
pane() { tm capture-pane -p -t "$VK_PANE" "$@"; }

# Wait until the pane shows this fixed text.
wait_for() {
    local text=$1 limit=${2:-10} waited=0
    until pane | grep -qF -- "$text"; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt $((limit * 20)) ] && fail "no \"$text\" after ${limit}s"
    done
}

# Wait until the pane shows a line matching this extended regular expression.
wait_for_line() {
    local pattern=$1 limit=${2:-10} waited=0
    until pane | grep -qE -- "$pattern"; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt $((limit * 20)) ] && fail "no line like /$pattern/ after ${limit}s"
    done
}

wait_for_prompt() { wait_for_line '^vk\$ *$'; }

# Type a command line into the shell.
type_line() { tm send-keys -t "$VK_PANE" -l -- "$1" && tm send-keys -t "$VK_PANE" Enter; }

# Press keys by tmux's names.
press() { tm send-keys -t "$VK_PANE" "$@"; }

# Run the program from the repository root (in the locale $1, UTF-8 by default),
# with its process id in $VK_WORK/pid and its exit status printed as STATUS=<n>
# after it; wait for the text $2 (by default the sponsor screen's last line).
# VK_ARGS (words) are the program's arguments, VK_DIR the directory it runs in.
run_program() {
    local locale=${1:-C.UTF-8} first=${2:-Press any key to continue}
    rm -f "$VK_WORK/pid"
    type_line "clear; cd '${VK_DIR:-$VK_ROOT}' && LC_ALL=$locale VKTUTOR_PRINTER=/dev/null bash -c 'echo \$\$ > \"$VK_WORK/pid\"; exec \"\$0\" \"\$@\"' '$VK_BIN' ${VK_ARGS:-}; echo \"STATUS=\$?\""
    wait_for "$first"
    VK_PID=$(cat "$VK_WORK/pid")
}

# From the sponsor screen to the end: a key for it and one for the title screen,
# then, once the menu exists, End and Enter on its last item.
leave_program() {
    press Space
    wait_for "THE VORNEK(TM)"
    press Space
    wait_for_line '(TUTORIAL MENU:|^STATUS=[0-9]+$)'
    if pane | grep -qF "TUTORIAL MENU:"; then
        press End
        sleep 0.2
        press Enter
    fi
}

# Wait for the program's exit status and check it. A program that died of SIGINT
# makes the shell drop the rest of its command line, as it should; the status is
# then asked for on a line of its own.
expect_status() {
    wait_for_line '^(STATUS=[0-9]+|vk\$ *)$'
    if ! pane | grep -qE '^STATUS=[0-9]+$'; then
        type_line 'echo "STATUS=$?"'
    fi
    wait_for_line "^STATUS=[0-9]+$"
    local got
    got=$(pane | grep -E '^STATUS=[0-9]+$' | tail -1)
    [ "$got" = "STATUS=$1" ] || fail "expected STATUS=$1, got $got"
}

# A tmux format variable of the pane.
pane_flag() { tm display-message -p -t "$VK_PANE" "#{$1}"; }

# The terminal is as the shell left it: the normal screen, the cursor shown, the
# keypad in its normal mode, and the line discipline's modes back, every one of
# them as stty -g shows it.
expect_restored() {
    [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor still hidden"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "cursor keys left in application mode"
    wait_for_prompt
    type_line "clear; echo \"MODES: \$(stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo|icrnl|ixon|isig|iexten)' | tr '\n' ' ')\""
    wait_for_line '^MODES: '
    local modes
    modes=$(pane | grep -E '^MODES: ' | tail -1)
    for mode in icanon echo icrnl ixon isig iexten; do
        case " ${modes#MODES: } " in
        *" $mode "*) ;;
        *) fail "terminal mode $mode not restored: $modes" ;;
        esac
    done
    rm -f "$VK_WORK/stty.now"
    type_line "clear; stty -g > '$VK_WORK/stty.now'"
    wait_for_prompt
    local waited=0
    until [ -s "$VK_WORK/stty.now" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "stty -g gave nothing"
    done
    [ "$(cat "$VK_WORK/stty.now")" = "$(cat "$VK_WORK/stty.shell")" ] ||
        fail "terminal modes differ: $(cat "$VK_WORK/stty.now") after, $(cat "$VK_WORK/stty.shell") before"
}

# Wait until a process has ended.
wait_gone() {
    local pid=$1 waited=0
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -gt 200 ] && fail "process $pid still running"
    done
}

# On the calculator: lesson 3's loan keyed in and its payment computed, each
# register's line waited for.
type_lesson3_loan() {
    press f 5 F1
    wait_for "F1  n=5.00"
    press 1 2 F2
    wait_for "F2  i=12.00"
    press 1 0 0 0 0 s F3
    wait_for "F3 pv=-10000.00"
    press F4
    wait_for "F4pmt=2774.10"
}
