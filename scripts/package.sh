#!/usr/bin/env bash
# Build the Debian package as a packager would and check it: a Release build for
# the prefix /usr configured without GoogleTest (the programs alone need only a
# compiler, CMake and ncursesw), then `cpack -G DEB`; the package must hold every
# program built, the help texts, the manual pages, the calculator's bash
# completion, the copyright file and the changelog under /usr and nothing else,
# declare the libraries the programs need, and its programs must run. Where
# lintian is installed, it must find no error and no warning in the package.
#   scripts/package.sh [build directory, default build-pkg] [extra cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-pkg}"
shift || true

case "$build" in
  "" | . | .. | /) echo "package.sh: $build is no build directory" >&2; exit 2 ;;
esac
# From nothing, so that no cached setting of an earlier configure helps it.
rm -rf "$build"
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVK_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "$@" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "package.sh: configure without GoogleTest failed" >&2; exit 1; }
grep -q "GoogleTest not found: the tests are not built" "$build/configure.log" ||
  { echo "package.sh: the configure did not go on without GoogleTest" >&2; exit 1; }
cmake --build "$build"
[ ! -e "$build/tests" ] || { echo "package.sh: tests were configured without GoogleTest" >&2; exit 1; }
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
debs=("$build"/vktutor_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: no package vktutor_${version}_*.deb" >&2; exit 1; }
deb=${debs[0]}

# The files: exactly these, for every program the build made (vornek once the
# calculator is part of the build).
programs=(vktutor)
[ -n "$(find "$build" -name vornek -type f -perm -u+x -print -quit)" ] && programs+=(vornek)
expected=("./usr/share/vktutor/vk_help.gen" "./usr/share/vktutor/vornek_help.gen"
          "./usr/share/doc/vktutor/copyright" "./usr/share/doc/vktutor/changelog.gz")
for p in "${programs[@]}"; do
  expected+=("./usr/bin/$p" "./usr/share/man/man1/$p.1.gz")
done
[[ " ${programs[*]} " == *" vornek "* ]] &&
  expected+=("./usr/share/bash-completion/completions/vornek")
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$files" != "$want" ]; then
  echo "package.sh: the package's files differ from what it should hold:" >&2
  diff <(echo "$want") <(echo "$files") >&2 || true
  exit 1
fi

# A library linked statically brings its notice into the copyright file.
if grep -q '^VK_DOUBLE_CONVERSION_LIB:FILEPATH=.*\.a$' "$build/CMakeCache.txt"; then
  notice=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vktutor/copyright)
  grep -q '^License: BSD-3-clause$' <<<"$notice" && grep -q 'The V8 project authors' <<<"$notice" ||
    { echo "package.sh: the copyright file lacks the double-conversion notice" >&2; exit 1; }
fi

# The libraries declared.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libncursesw6 libtinfo6 libc6; do
  case ", $depends," in
    *", $lib "* | *", $lib,"*) ;;
    *) echo "package.sh: Depends lacks $lib: $depends" >&2; exit 1 ;;
  esac
done

# Unpacked, the programs answer from where the package put them.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for p in "${programs[@]}"; do
  got=$("$root/usr/bin/$p" --version)
  [ "$got" = "$p $version" ] || { echo "package.sh: $p --version says \"$got\"" >&2; exit 1; }
done
zcat "$root/usr/share/man/man1/vktutor.1.gz" | grep -q "^\.TH VKTUTOR 1 .*$version" ||
  { echo "package.sh: the manual page does not carry version $version" >&2; exit 1; }
# The changelog's latest entry is this version.
logged=$(zcat "$root/usr/share/doc/vktutor/changelog.gz" | sed -n '1s/^vktutor (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] ||
  { echo "package.sh: packaging/changelog's latest entry is \"$logged\", not $version" >&2; exit 1; }

# Debian's own checks: no error and no warning (information tags are shown).
if command -v lintian >/dev/null; then
  report=$(lintian --display-info "$deb" 2>&1 | grep -v "running with root privileges") || true
  [ -z "$report" ] || printf '%s\n' "$report" | sed 's/^/  lintian: /'
  if printf '%s\n' "$report" | grep -qE '^[EW]: '; then
    echo "package.sh: lintian finds errors or warnings in $deb" >&2
    exit 1
  fi
else
  echo "package.sh: lintian is not installed; the package was not checked by it"
  # The test command asks for the check, so there its absence is a failure.
  [ -z "${VK_REQUIRE_LINTIAN:-}" ] || exit 1
fi

echo "package.sh: $deb"
echo "  Depends: $depends"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print "  " $6}'
