#!/usr/bin/env bash
# Without a terminal on standard input or output the program says so in one line
# on standard error and ends with status 2, writing nothing else.
set -u
bin=${1:?usage: script <vktutor binary> <repository root>}
root=${2:?usage: script <vktutor binary> <repository root>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1

check() { # how, then the status and the standard error of the run
    local how=$1 status=$2 lines
    lines=$(wc -l <"$work/err")
    [ "$status" = 2 ] || { echo "FAIL ($how): status $status"; exit 1; }
    [ "$lines" = 1 ] || { echo "FAIL ($how): $lines lines on standard error"; cat "$work/err"; exit 1; }
    grep -q "terminal" "$work/err" || { echo "FAIL ($how): $(cat "$work/err")"; exit 1; }
    [ ! -s "$work/out" ] || { echo "FAIL ($how): wrote to standard output"; exit 1; }
}

VKTUTOR_PRINTER=/dev/null "$bin" </dev/null >"$work/out" 2>"$work/err"
check "neither a terminal" $?
echo | VKTUTOR_PRINTER=/dev/null "$bin" >"$work/out" 2>"$work/err"
check "input from a pipe" $?
if [ -t 0 ]; then
    VKTUTOR_PRINTER=/dev/null "$bin" >"$work/out" 2>"$work/err"
    check "output to a file" $?
fi
echo "ok"
