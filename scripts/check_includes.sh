#!/usr/bin/env bash
# Check that every include of the program's own headers points down the layers:
# kit <- calc <- face <- reports, help <- tutorial <- vornek <- frame. A file may
# include its own module and any lower one; reports and help stand side by side
# and neither includes the other. src/main*.cpp belong to the frame; tests and
# benchmarks may include anything, so only src/ is read. The calculator's core,
# calc, includes nothing but its own headers and kit/kit.h.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A level=([kit]=0 [calc]=1 [face]=2 [reports]=3 [help]=3 [tutorial]=4 [vornek]=5 [frame]=6)

# The module a source file belongs to, or nothing for a file outside every module.
module_of() {
    local path=${1#src/}
    case $path in
    main*.cpp) echo frame ;;
    */*) local dir=${path%%/*}; [ -n "${level[$dir]+set}" ] && echo "$dir" ;;
    esac
    return 0
}

bad=0
while IFS= read -r file; do
    own=$(module_of "$file")
    if [ -z "$own" ]; then
        echo "$file: not inside any module of src/"
        bad=1
        continue
    fi
    while IFS=: read -r line target; do
        dir=${target%%/*}
        if [ -z "${level[$dir]+set}" ]; then
            echo "$file:$line: includes \"$target\", which is in no module"
            bad=1
        elif [ "$own" = calc ] && [ "$dir" != calc ] && [ "$target" != kit/kit.h ]; then
            # The core stands alone: it takes only the kit's key codes.
            echo "$file:$line: the core includes \"$target\"; it may include only calc/ and kit/kit.h"
            bad=1
        elif [ "$dir" != "$own" ] && [ "${level[$dir]}" -ge "${level[$own]}" ]; then
            echo "$file:$line: $own includes \"$target\", which is not below it"
            bad=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]*"' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/' || true)
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

if [ "$bad" -ne 0 ]; then
    echo "include check failed: includes must point down kit <- calc <- face <- reports, help <- tutorial <- vornek <- frame"
    exit 1
fi
echo "include check passed"
