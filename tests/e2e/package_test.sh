#!/usr/bin/env bash
# Makes the Debian package as a release is made, from a release build of the
# source tree, and checks it as Debian would: its file list, that its files
# are those of the source tree (manual pages and changelog compressed with
# gzip -9n), that its programs carry no debug sections and run, its fields,
# and lintian, which must find no error and nothing that the README's
# Packaging section does not name.
#
# package_test.sh CMAKE CPACK SOURCE-DIR RELEASE-BUILD-DIR
set -u
cmake=$1
cpack=$2
tree=$3
release=$4

# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
for tool in dpkg-deb lintian readelf; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

scratch_folder work

# The release build stays beside the test build, so that a second run only
# builds what changed.
{
  "$cmake" -S "$tree" --preset release -B "$release" -DWERROR=ON &&
    "$cmake" --build "$release" --parallel 2
} >"$work/build.log" 2>&1 || fail "the release build failed: $(tail -n 30 "$work/build.log")"
timeout 120 "$cpack" --config "$release/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work")"
deb=${debs[0]}
echo "built $(basename "$deb")"

dpkg-deb -c "$deb" >"$work/listing" || fail "dpkg-deb cannot list $deb"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
root=$work/root/usr

# Every file of the package, and the file of the source tree it is a copy of
# (compressed ones after gunzip); the programs have none.
files=(
  bin/lobedeck: bin/wirelook-out: bin/wirelook-in: bin/escp2png:
  share/man/man1/lobedeck.1.gz:docs/man/lobedeck.1
  share/man/man1/wirelook-out.1.gz:docs/man/wirelook-out.1
  share/man/man1/wirelook-in.1.gz:docs/man/wirelook-in.1
  share/man/man1/escp2png.1.gz:docs/man/escp2png.1
  share/doc/lobedeck-tools/changelog.gz:packaging/changelog
  share/doc/lobedeck-tools/copyright:
  share/applications/lobedeck.desktop:packaging/lobedeck.desktop
  share/applications/wirelook-out.desktop:packaging/wirelook-out.desktop
  share/applications/wirelook-in.desktop:packaging/wirelook-in.desktop
  share/mime/packages/lobedeck-tools.xml:packaging/lobedeck-tools.xml
  share/lobedeck/config.dat:examples/config.dat
  share/lobedeck/dipole.nec:examples/dipole.nec
  share/lobedeck/dipole.out:examples/dipole.out
)
awk '$1 !~ /^d/ {print $NF}' "$work/listing" | sort >"$work/contents"
printf './usr/%s\n' "${files[@]%%:*}" | sort >"$work/expected"
diff "$work/expected" "$work/contents" >"$work/diff" ||
  fail "the package's files differ from the list (< missing, > not expected): $(cat "$work/diff")"
for entry in "${files[@]}"; do
  path=${entry%%:*}
  original=${entry#*:}
  [ -n "$original" ] || continue
  if [[ $path == *.gz ]]; then
    # gzip -9n: no name, no time stamp (bytes 4-7), best compression (byte 8 is 2).
    header=$(od -An -tu1 -N10 "$root/$path" | tr -s ' ')
    read -r -a byte <<<"$header"
    [ "${byte[3]}" -eq 0 ] && [ "${byte[4]}${byte[5]}${byte[6]}${byte[7]}" = 0000 ] &&
      [ "${byte[8]}" -eq 2 ] || fail "/usr/$path is not compressed with gzip -9n: header $header"
    gunzip -c "$root/$path" | cmp -s "$tree/$original" - || fail "/usr/$path is not $original"
  else
    cmp -s "$tree/$original" "$root/$path" || fail "/usr/$path is not $original"
  fi
done
echo "holds ${files[*]%%:*}"

# The copyright file is machine-readable and grants the licence of LICENSE.
copyright=$root/share/doc/lobedeck-tools/copyright
head -n 1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format: $(head -n 1 "$copyright")"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$tree/LICENSE")" "$copyright" ||
  fail "the copyright file does not name the holders of LICENSE"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/granted"
sed -n '/^Permission/,$p' "$tree/LICENSE" | diff - "$work/granted" >"$work/diff" ||
  fail "the copyright file's licence is not that of LICENSE: $(cat "$work/diff")"
echo "copyright: machine-readable, the licence of LICENSE"

# Stripped: no symbol table and no debugging information in the programs.
for program in lobedeck wirelook-out wirelook-in escp2png; do
  sections=$(readelf -S -W "$root/bin/$program" | grep -oE '\.(z?debug_[a-z_.]+|symtab)' | sort -u)
  [ -z "$sections" ] || fail "/usr/bin/$program carries $(echo "$sections" | tr '\n' ' ')"
done
echo "the programs carry no debug sections and no symbol table"

# The programs run: without a display the three say so, escp2png gives its usage.
for program in lobedeck wirelook-out wirelook-in; do
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen \
    timeout 30 "$root/bin/$program" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && grep -q "^$program: cannot open a window" "$work/err" ||
    fail "/usr/bin/$program without a display: status $status, $(cat "$work/err")"
done
timeout 30 "$root/bin/escp2png" >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 2 ] && grep -q '^usage: escp2png' "$work/err" ||
  fail "/usr/bin/escp2png without arguments: status $status, $(cat "$work/err")"

# The fields a user's package manager reads, and the changelog that goes
# with them.
field() {
  dpkg-deb -f "$deb" "$1"
}
expect_field() {
  [ "$(field "$1")" = "$2" ] || fail "$1 is \"$(field "$1")\", not \"$2\""
}
expect_field Package lobedeck-tools
expect_field Section hamradio
expect_field Priority optional
expect_field Suggests nec2c
field Maintainer | grep -qE '^lobedeck-tools maintainers <[^ @]+@[^ @]+>$' ||
  fail "the maintainer does not name the project: $(field Maintainer)"
for dependency in libsdl2-2.0-0 libpng16-16; do
  field Depends | tr ',' '\n' | grep -qE "^ *$dependency( |$)" ||
    fail "Depends lacks $dependency: $(field Depends)"
done
changelog=$(gunzip -c "$root/share/doc/lobedeck-tools/changelog.gz")
[ "$(sed -n '1s/^lobedeck-tools (\([^)]*\)).*/\1/p' <<<"$changelog")" = "$(field Version)" ] ||
  fail "the changelog's last entry is not of version $(field Version): $(head -n 1 <<<"$changelog")"
grep -qF " -- $(field Maintainer)  " <<<"$changelog" ||
  fail "the changelog is not signed by the maintainer $(field Maintainer)"
echo "package $(field Package) $(field Version), depends on $(field Depends), suggests $(field Suggests)"

# lintian, every tag shown: no error, and every other tag named in the
# README's Packaging section with the reason it stays.
lintian --display-info --pedantic "$deb" >"$work/lintian" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian"
grep -q '^E:' "$work/lintian" && fail "lintian finds errors"
[ "$status" -eq 0 ] || fail "lintian ends with status $status"
sed -n '/^## Packaging$/,/^## /p' "$tree/README.md" >"$work/packaging"
[ -s "$work/packaging" ] || fail "the README has no Packaging section"
for tag in $(sed -nE 's/^[WIPX]: lobedeck-tools[^:]*: ([a-z0-9.+-]+).*/\1/p' "$work/lintian" | sort -u); do
  grep -qF "\`$tag\`" "$work/packaging" || fail "lintian's $tag is not named in the README's Packaging section"
done
echo "lintian: no errors; every other tag named in the README"
