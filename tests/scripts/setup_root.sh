#!/usr/bin/env bash
# The set-up's ways to install, in a made-up machine: a directory of stand-ins
# for id, dpkg, sudo and apt-get is the whole PATH, so nothing is installed and
# the real machine's sudo is never found. Each case says who runs it and what is
# missing; the stand-ins write what they were asked to a log.
#   setup_root.sh <source tree>
set -u
tree=${1:?usage: setup_root.sh <source tree>}
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $case: $*"; status=1; }

# run_case NAME UID SUDO(0/1) MISSING(0/1): the set-up's status, its standard
# error in $work/err and the stand-ins' log in $work/log.
run_case() {
  case=$1
  local bin="$work/bin-$1"
  mkdir -p "$bin"
  : >"$work/log"
  printf '#!%s\necho %s\n' "$bash" "$2" >"$bin/id"
  printf '#!%s\nexit %s\n' "$bash" "$4" >"$bin/dpkg"
  printf '#!%s\necho "apt-get $*" >>%s\n' "$bash" "$work/log" >"$bin/apt-get"
  if [ "$3" -eq 1 ]; then
    printf '#!%s\necho "sudo $1" >>%s\n"$@"\n' "$bash" "$work/log" >"$bin/sudo"
  fi
  chmod +x "$bin"/*
  PATH="$bin" "$bash" "$tree/scripts/setup.sh" --test 2>"$work/err" >/dev/null
}

# Not root, no sudo: the packages named, how to install them as root, status 1,
# nothing run.
run_case no-sudo 1000 0 1
got=$?
[ "$got" -eq 1 ] || fail "status $got, want 1"
for words in "missing: g++ cmake" "libgtest-dev" "as root" "there is no sudo" \
             "su -c 'apt-get update && apt-get install -y --no-install-recommends g++"; do
  grep -qF -- "$words" "$work/err" || fail "no \"$words\" in: $(cat "$work/err")"
done
grep -q "command not found" "$work/err" && fail "a shell's error: $(cat "$work/err")"
[ -s "$work/log" ] && fail "ran $(cat "$work/log")"

# Not root, with sudo: apt-get through sudo, without recommended packages.
run_case with-sudo 1000 1 1
got=$?
[ "$got" -eq 0 ] || fail "status $got: $(cat "$work/err")"
grep -q "^sudo apt-get$" "$work/log" || fail "apt-get not through sudo: $(cat "$work/log")"
grep -q "^apt-get install -y -qq --no-install-recommends g++ " "$work/log" ||
  fail "no install without recommends: $(cat "$work/log")"

# Root: apt-get itself, without recommended packages.
run_case root 0 0 1
got=$?
[ "$got" -eq 0 ] || fail "status $got: $(cat "$work/err")"
grep -q "^sudo" "$work/log" && fail "sudo as root: $(cat "$work/log")"
grep -q "^apt-get install -y -qq --no-install-recommends .*lintian" "$work/log" ||
  fail "no install without recommends: $(cat "$work/log")"

# Nothing missing: nothing run, whoever runs it.
run_case nothing-missing 1000 0 0
got=$?
[ "$got" -eq 0 ] || fail "status $got: $(cat "$work/err")"
[ -s "$work/log" ] && fail "ran $(cat "$work/log")"

[ "$status" -eq 0 ] && echo "ok: 4 cases"
exit "$status"
