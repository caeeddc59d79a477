#!/usr/bin/env bash
# The desktop entries and the MIME type of NEC decks as a desktop uses them:
# desktop-file-validate finds nothing to say, a file manager takes *.nec and
# *.NEC files for decks and opens them with wirelook-in, and each entry hands
# the file it is given to its program. The desktop's database is built in a
# folder of its own, and the programs are stand-ins that write down how they
# were started.
#
# desktop_test.sh PACKAGING-DIR
set -u
packaging=$1

# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
for tool in desktop-file-validate update-desktop-database update-mime-database gio; do
  command -v "$tool" >/dev/null ||
    skip "$tool is not installed (Debian packages desktop-file-utils, shared-mime-info, libglib2.0-bin)"
done

scratch_folder work

programs=(lobedeck wirelook-out wirelook-in)
for program in "${programs[@]}"; do
  entry=$packaging/$program.desktop
  said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry: $said"
  [ -z "$said" ] || fail "desktop-file-validate on $entry: $said"
  grep -qx "Exec=$program %f" "$entry" || fail "$entry does not start $program on the file given"
  # The programs show their failures in their window.
  grep -qx 'Terminal=false' "$entry" || fail "$entry does not say Terminal=false"
done
echo "desktop-file-validate: nothing to say on ${programs[*]/%/.desktop}"

# The desktop's data: the MIME type and the entries, as installed under
# /usr/share, and the stand-ins on the PATH.
share=$work/share
mkdir -p "$share/mime/packages" "$share/applications" "$work/bin" "$work/home" "$work/files"
cp "$packaging/lobedeck-tools.xml" "$share/mime/packages/"
cp "$packaging"/*.desktop "$share/applications/"
update-mime-database "$share/mime" >"$work/mime.log" 2>&1 ||
  fail "update-mime-database rejects lobedeck-tools.xml: $(cat "$work/mime.log")"
update-desktop-database "$share/applications" >"$work/desktop.log" 2>&1 ||
  fail "update-desktop-database fails: $(cat "$work/desktop.log")"
for program in "${programs[@]}"; do
  cat >"$work/bin/$program" <<EOF
#!/bin/sh
printf '%s\n' "\$(basename "\$0")" "\$@" >"$work/started.tmp" && mv "$work/started.tmp" "$work/started"
EOF
  chmod +x "$work/bin/$program"
done
export PATH=$work/bin:$PATH HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_DATA_DIRS=$share
export XDG_CONFIG_HOME=$work/home/config XDG_CONFIG_DIRS=$work/home/config GIO_USE_VFS=local

# Only wirelook-in claims a type, and only that of decks.
claims=$(grep '=' "$share/applications/mimeinfo.cache")
[ "$claims" = 'text/x-nec2-deck=wirelook-in.desktop;' ] || fail "the entries claim: $claims"

printf 'CM a dipole\nCE\nGW 1 21 0 0 -5 0 0 5 0.001\nGE\n' >"$work/files/deck.nec"
cp "$work/files/deck.nec" "$work/files/DECK.NEC"
printf 'a listing\n' >"$work/files/dipole.out"
type_of() {
  gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'
}
for name in deck.nec DECK.NEC; do
  [ "$(type_of "$work/files/$name")" = text/x-nec2-deck ] ||
    fail "$name is taken for $(type_of "$work/files/$name"), not a deck"
done
[ "$(type_of "$work/files/dipole.out")" != text/x-nec2-deck ] || fail "dipole.out is taken for a deck"
gio mime text/x-nec2-deck | grep -qx 'Default application for “text/x-nec2-deck”: wirelook-in.desktop' ||
  fail "decks do not open with wirelook-in: $(gio mime text/x-nec2-deck)"
echo "*.nec and *.NEC are text/x-nec2-deck, which opens with wirelook-in"

# What each entry starts, with the file it is given.
started_by() {
  rm -f "$work/started"
  "$@" >"$work/launch.log" 2>&1 || fail "$* fails: $(cat "$work/launch.log")"
  for _ in $(seq 100); do
    [ -e "$work/started" ] && break
    sleep 0.1
  done
  tr '\n' ' ' <"$work/started" 2>/dev/null
}
expect_start() {
  local expected=$1
  shift
  local started
  started=$(started_by "$@")
  [ "$started" = "$expected " ] || fail "$* starts \"$started\", not \"$expected\""
}
expect_start "wirelook-in $work/files/DECK.NEC" gio open "$work/files/DECK.NEC"
expect_start "wirelook-out $work/files/dipole.out" \
  gio launch "$share/applications/wirelook-out.desktop" "$work/files/dipole.out"
expect_start "lobedeck $work/files/dipole.out" \
  gio launch "$share/applications/lobedeck.desktop" "$work/files/dipole.out"
echo "a deck opens in wirelook-in; the entries of lobedeck and wirelook-out open the file given"
