#!/usr/bin/env bash
# The defaults menu run by a user who may not write config.dat, and on a
# config.dat that is a symbolic link. lobedeck runs as user nobody (setpriv)
# in a folder nobody owns, so that a new file could be renamed over the old
# one: a file nobody may write must still refuse the change.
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

# as_nobody KEYS: lobedeck on the dipole with KEYS, as nobody in the folder;
# its standard error in $scratch/errors, its status in $status.
as_nobody() {
  (cd "$scratch/work" && setpriv --reuid=nobody --regid="$group" --clear-groups \
    "$replay" lobedeck --keys "$1" -- dipole.out 2>"$scratch/errors" >/dev/null)
  status=$?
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
