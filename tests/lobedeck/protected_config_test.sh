#!/usr/bin/env bash
# The defaults menu run by a user who may not write config.dat, and on a
# config.dat that is a symbolic link. lobedeck runs as user nobody (setpriv)
# in a folder nobody owns, so that a new file could be renamed over the old
# one: a file nobody may write must still refuse the change. Where no new
# file can take config.dat's place, the file is rewritten in place: in a
# folder of root's that nobody may not write, and when config.dat has a
# second name (a hard link), which keeps the same content.
#
# protected_config_test.sh REPLAY EXAMPLES-DIR
set -u
replay=$(realpath "$1")
examples=$(realpath "$2")
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"

[ "$(id -u)" -eq 0 ] || skip "not root: cannot run lobedeck as another user"
command -v setpriv >/dev/null || skip "setpriv is missing"
id nobody >/dev/null 2>&1 || skip "there is no user nobody"
group=$(id -gn nobody)

scratch_folder scratch
chmod 755 "$scratch"

# as_nobody KEYS [LIMIT]: lobedeck on the dipole with KEYS, as nobody in the
# folder, its files limited to LIMIT blocks; its standard error in
# $scratch/errors, its status in $status.
as_nobody() {
  (cd "$scratch/work" && ulimit -f "${2:-unlimited}" &&
    exec setpriv --reuid=nobody --regid="$group" --clear-groups \
      "$replay" lobedeck --keys "$1" -- dipole.out) 2>&1 >/dev/null | cat >"$scratch/errors"
  status=${PIPESTATUS[0]}
}

# fresh OWNER MODE: the work folder, owned by nobody, with the dipole and a
# config.dat of OWNER and MODE.
fresh() {
  rm -rf "$scratch/work"
  mkdir "$scratch/work"
  cp "$examples/dipole.out" "$examples/config.dat" "$scratch/work/"
  chown -R nobody:"$group" "$scratch/work"
  chown "$1" "$scratch/work/config.dat"
  chmod "$2" "$scratch/work/config.dat"
}

listing() { (cd "$scratch/work" && ls -l --time-style=+ .); }

refused() {
  local what=$1 owner=$2 mode=$3
  fresh "$owner" "$mode"
  local before
  before=$(listing)
  as_nobody cth
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
  grep -qx 'Permesso negato in configure' "$scratch/errors" ||
    fail "$what: the report was: $(cat "$scratch/errors")"
  cmp -s "$examples/config.dat" "$scratch/work/config.dat" || fail "$what: config.dat changed"
  [ "$(listing)" = "$before" ] || fail "$what: the folder changed: $(listing)"
  echo "ok: $what"
}

refused "a config.dat of mode 0444" nobody 444
refused "a config.dat of another owner" root 644

# The same menu keys where nobody may write the file: trace becomes hp, the mode stays.
fresh nobody 640
as_nobody cth
[ "$status" -eq 0 ] || fail "a writable config.dat: status $status: $(cat "$scratch/errors")"
[ "$(sed -n 2p "$scratch/work/config.dat")" = $'hp\r' ] || fail "a writable config.dat: not written"
[ "$(stat -c %a "$scratch/work/config.dat")" = 640 ] || fail "a writable config.dat: mode changed"
echo "ok: a config.dat nobody may write"

# A linked config.dat stays a link; the file it points to is written.
fresh nobody 644
mkdir "$scratch/work/settings"
mv "$scratch/work/config.dat" "$scratch/work/settings/config.dat"
ln -s settings/config.dat "$scratch/work/config.dat"
chown -h -R nobody:"$group" "$scratch/work"
as_nobody cth
[ "$status" -eq 0 ] || fail "a linked config.dat: status $status: $(cat "$scratch/errors")"
[ "$(readlink "$scratch/work/config.dat")" = settings/config.dat ] ||
  fail "a linked config.dat: no longer the link"
[ "$(sed -n 2p "$scratch/work/settings/config.dat")" = $'hp\r' ] ||
  fail "a linked config.dat: the file it points to was not written"
[ "$(ls -A "$scratch/work/settings")" = config.dat ] || fail "a linked config.dat: files left beside it"
echo "ok: a linked config.dat"

# in_place WHAT [LIMIT]: config.dat, set up by the caller, is rewritten in
# place by the menu keys (trace becomes hp): the same file, owner and mode,
# and nothing else in the folder changes. Beyond LIMIT blocks, "Disco pieno"
# and the old content.
inode_owner_mode() { stat -c '%i %U %a' "$scratch/work/config.dat"; }
in_place() {
  local what=$1 before listing_before
  before=$(inode_owner_mode)
  listing_before=$(ls -A "$scratch/work")
  as_nobody cth "${2:-unlimited}"
  if [ $# -gt 1 ]; then
    [ "$status" -eq 1 ] || fail "$what: status $status, not 1"
    grep -qx 'Disco pieno in configure' "$scratch/errors" || fail "$what: the report was: $(cat "$scratch/errors")"
    cmp -s "$examples/config.dat" "$scratch/work/config.dat" || fail "$what: config.dat changed"
  else
    [ "$status" -eq 0 ] || fail "$what: status $status: $(cat "$scratch/errors")"
    [ "$(sed -n 2p "$scratch/work/config.dat")" = $'hp\r' ] || fail "$what: not written"
  fi
  [ "$(inode_owner_mode)" = "$before" ] || fail "$what: not the same file: $(inode_owner_mode), was $before"
  [ "$(ls -A "$scratch/work")" = "$listing_before" ] || fail "$what: the folder changed: $(ls -A "$scratch/work")"
  echo "ok: $what"
}

# A config.dat nobody may write in a folder of root's.
fresh nobody 640
chown root "$scratch/work"
in_place "a config.dat nobody may write in a folder nobody may not"
fresh nobody 640
chown root "$scratch/work"
in_place "the same beyond a file-size limit" 0

# A config.dat of two names: both keep one content.
fresh nobody 644
ln "$scratch/work/config.dat" "$scratch/work/config.bak"
in_place "a config.dat with a second name"
cmp -s "$scratch/work/config.dat" "$scratch/work/config.bak" || fail "the second name holds another content"
