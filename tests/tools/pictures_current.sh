#!/usr/bin/env bash
# The README's pictures are current: drawn again from docs/pictures.keys into a
# temporary directory, each equals its copy in docs/, and docs/ holds no picture
# the keys no longer draw. scripts/pictures.sh draws them anew.
set -u
tool=${1:?usage: pictures_current.sh <vk_screenshot> <repository root>}
root=${2:?usage: pictures_current.sh <vk_screenshot> <repository root>}
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1

"$tool" docs/pictures.keys "$work" || { echo "FAIL: the pictures could not be drawn"; exit 1; }
status=0
drawn=0
for picture in "$work"/*.svg; do
  [ -e "$picture" ] || break
  drawn=$((drawn + 1))
  name=$(basename "$picture")
  if [ ! -f "docs/$name" ]; then
    echo "FAIL: docs/$name is missing"
    status=1
  elif ! cmp -s "$picture" "docs/$name"; then
    echo "FAIL: docs/$name is not the screen it shows any more"
    status=1
  fi
done
[ "$drawn" -gt 0 ] || { echo "FAIL: no picture drawn"; exit 1; }
for picture in docs/*.svg; do
  [ -e "$picture" ] || break
  [ -e "$work/$(basename "$picture")" ] || { echo "FAIL: $picture is drawn by no key"; status=1; }
done
if [ "$status" -ne 0 ]; then
  echo "Draw them again with: bash scripts/pictures.sh"
  exit 1
fi
echo "ok: $drawn pictures current"
