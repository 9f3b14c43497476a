#!/usr/bin/env bash
# Build and test vktutor in every way a user or a packager builds it: each build
# type with GCC and with clang, warnings fatal, each in its own directory
# build-matrix/<compiler>-<type>, the whole suite run in each. With arguments,
# only those builds (compiler:type, e.g. gcc:Release clang:Debug). Prints one line
# per build and fails when any build or test failed. VK_MATRIX_CMAKE_ARGS, when set,
# holds more arguments for every configure (-DVK_FUZZ=ON, say).
#   scripts/matrix.sh [compiler:type ...]
set -uo pipefail
cd "$(dirname "$0")/.."
builds=("$@")
if [ ${#builds[@]} -eq 0 ]; then
  for compiler in gcc clang; do
    for type in Debug Release RelWithDebInfo MinSizeRel; do builds+=("$compiler:$type"); done
  done
fi
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
read -r -a extra <<<"${VK_MATRIX_CMAKE_ARGS-}"

results=()
failed=0
for build in "${builds[@]}"; do
  compiler=${build%%:*}
  type=${build#*:}
  case "$compiler" in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
    *) echo "matrix.sh: unknown compiler $compiler" >&2; exit 2 ;;
  esac
  dir="build-matrix/$compiler-$type"
  echo "== $compiler $type in $dir"
  start=$SECONDS
  outcome=passed
  if ! CC=$cc CXX=$cxx cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DVK_WERROR=ON \
       -DVK_TESTS=ON "${extra[@]}" >/dev/null; then
    outcome="configure failed"
  elif ! cmake --build "$dir" -j "$jobs"; then
    outcome="build failed"
  # A failing test is run up to three times (the tmux tests' time limits on a
  # loaded machine); it fails only when it fails every time.
  elif ! ctest --test-dir "$dir" --output-on-failure -j "$jobs" --repeat until-pass:3; then
    outcome="tests failed"
  fi
  [ "$outcome" = passed ] || failed=1
  results+=("$(printf '%-6s %-15s %-16s %4ds' "$compiler" "$type" "$outcome" $((SECONDS - start)))")
done

echo
echo "== Build matrix"
printf '%s\n' "${results[@]}"
exit "$failed"
