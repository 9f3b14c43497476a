#!/usr/bin/env bash
# The manual pages are clean man(7) text: groff and man format each without a
# single warning, and each has the sections a reader looks for; given the
# changelog, each carries the date of the changelog's entry for its version.
#   lint.sh <directory of the built pages> [CHANGELOG.md]
set -u
dir=${1:?usage: lint.sh <directory of the built pages> [CHANGELOG.md]}
changelog=${2:-}
for tool in groff man; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done
status=0
pages=0
for page in "$dir"/*.1; do
    [ -e "$page" ] || break
    pages=$((pages + 1))
    name=$(basename "$page")
    warnings=$(groff -ww -z -man "$page" 2>&1)
    [ -z "$warnings" ] || { echo "FAIL: groff on $name:"; echo "$warnings"; status=1; }
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAIL: man on $name:"; echo "$warnings"; status=1; }
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES; do
        grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page" || { echo "FAIL: $name has no $section"; status=1; }
    done
    grep -q '@[A-Z_]*@' "$page" && { echo "FAIL: $name keeps a placeholder"; status=1; }
    if [ -n "$changelog" ]; then
        version=$(sed -n 's/^\.TH [A-Z]* 1 [^ ]* "[a-z]* \([^"]*\)".*/\1/p' "$page")
        date=$(sed -n 's/^\.TH [A-Z]* 1 \([^ ]*\) .*/\1/p' "$page")
        want=$(sed -n "s/^## $version [^0-9]*\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\).*/\1/p" "$changelog" | head -n 1)
        [ -n "$want" ] && [ "$date" = "$want" ] ||
            { echo "FAIL: $name is dated '$date', the changelog's $version '$want'"; status=1; }
    fi
done
[ "$pages" -gt 0 ] || { echo "FAIL: no manual page in $dir"; exit 1; }
[ "$status" -eq 0 ] && echo "ok: $pages pages"
exit "$status"
