#!/usr/bin/env bash
# Builds the .deb of this build with cpack in a folder of its own and checks
# what it holds: the programs, which run, their manual pages and the sample
# config.dat as they are in the source tree, and the package's fields.
#
# package_test.sh CPACK BUILD-DIR SOURCE-DIR
set -u
cpack=$1
build=$2
tree=$3

# shellcheck source=verdict.sh
source "$(dirname "${BASH_SOURCE[0]}")/verdict.sh"
command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

timeout 120 "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work")"
deb=${debs[0]}
echo "built $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents" || fail "dpkg-deb cannot list $deb"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"

# Each file under /usr, and the file of the source tree it is a copy of.
files=(
  bin/lobedeck: bin/wirelook-out: bin/wirelook-in: bin/escp2png:
  share/man/man1/lobedeck.1:docs/man/lobedeck.1
  share/man/man1/wirelook-out.1:docs/man/wirelook-out.1
  share/man/man1/wirelook-in.1:docs/man/wirelook-in.1
  share/man/man1/escp2png.1:docs/man/escp2png.1
  share/lobedeck/config.dat:examples/config.dat
)
for entry in "${files[@]}"; do
  path=${entry%%:*}
  original=${entry#*:}
  grep -qxF "./usr/$path" "$work/contents" || fail "/usr/$path is not in the package: $(cat "$work/contents")"
  if [ -n "$original" ]; then
    cmp -s "$tree/$original" "$work/root/usr/$path" || fail "/usr/$path is not $original"
  fi
done
echo "holds ${files[*]%%:*}"

# The programs run: without a display the three say so, escp2png gives its usage.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
for program in lobedeck wirelook-out wirelook-in; do
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
    timeout 30 "$work/root/usr/bin/$program" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && grep -q "^$program: cannot open a window" "$work/err" ||
    fail "/usr/bin/$program without a display: status $status, $(cat "$work/err")"
done
timeout 30 "$work/root/usr/bin/escp2png" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 2 ] && grep -q '^usage: escp2png' "$work/err" ||
  fail "/usr/bin/escp2png without arguments: status $status, $(cat "$work/err")"

# The fields a user's package manager reads.
field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = lobedeck-tools ] || fail "package name $(field Package)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
for dependency in libsdl2-2.0-0 libpng16-16; do
  field Depends | tr ',' '\n' | grep -qE "^ *$dependency( |$)" ||
    fail "Depends lacks $dependency: $(field Depends)"
done
echo "package $(field Package) $(field Version), depends on $(field Depends)"
