#!/usr/bin/env bash
# lobedeck under a file-size limit (ulimit -f) set in a child shell, as on a
# full disk: the defaults menu reports "Disco pieno" and leaves config.dat as
# it was, the plot's printer copies that do not fit are reported and leave
# only whole copies in LPT1.PRN, a saved plot that does not fit is reported
# and leaves neither the file nor the folder made for it, and no temporary
# file is left in the folder.
#
# file_size_limit_test.sh REPLAY EXAMPLES-DIR
set -u
replay=$(realpath "$1")
examples=$(realpath "$2")
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"

scratch_folder scratch

# One hard copy of the plot screen.
copy_bytes=91600

fresh() {
  rm -rf "$scratch/work"
  mkdir "$scratch/work"
  cp "$examples/dipole.out" "$examples/config.dat" "$scratch/work/"
}

# run_limited BLOCKS KEYS [OPTION...]: lobedeck on the dipole with KEYS,
# files limited to BLOCKS blocks of 1024 bytes; its standard error, which
# goes to a pipe the limit does not bind, in $scratch/errors, its status in
# $status.
run_limited() {
  local blocks=$1 keys=$2
  shift 2
  (cd "$scratch/work" && ulimit -f "$blocks" &&
    exec "$replay" lobedeck --keys "$keys" --printer LPT1.PRN "$@" -- dipole.out) \
    2>&1 >/dev/null | cat >"$scratch/errors"
  status=${PIPESTATUS[0]}
}

# The folder holds what it was given and the printer file, nothing else.
expect_no_stray_file() {
  local left
  left=$(ls -A "$scratch/work" | grep -vx -e config.dat -e dipole.out -e LPT1.PRN -e screen.txt)
  [ -z "$left" ] || fail "$1: left behind: $left"
}

fresh
run_limited 0 cth
[ "$status" -eq 1 ] || fail "config.dat beyond the limit: status $status: $(cat "$scratch/errors")"
grep -qx 'Disco pieno in configure' "$scratch/errors" ||
  fail "config.dat beyond the limit: the report was: $(cat "$scratch/errors")"
cmp -s "$examples/config.dat" "$scratch/work/config.dat" || fail "config.dat changed"
expect_no_stray_file "config.dat beyond the limit"
echo "ok: config.dat beyond the limit"

# 200 blocks hold two copies and part of a third: the third and the fourth
# fail and are taken out again.
fresh
run_limited 200 2pppp --text screen.txt
[ "$status" -eq 0 ] || fail "copies beyond the limit: status $status: $(cat "$scratch/errors")"
[ -s "$scratch/errors" ] && fail "copies beyond the limit: standard error holds $(cat "$scratch/errors")"
size=$(stat -c %s "$scratch/work/LPT1.PRN")
[ "$size" -eq $((2 * copy_bytes)) ] || fail "LPT1.PRN holds $size bytes, not two copies"
grep -q '^Stampante non pronta ' "$scratch/work/screen.txt" ||
  fail "copies beyond the limit: no message on the screen: $(tail -n 1 "$scratch/work/screen.txt")"
expect_no_stray_file "copies beyond the limit"
cp "$scratch/work/LPT1.PRN" "$scratch/limited.prn"
fresh
run_limited unlimited 2pp
cmp -s "$scratch/limited.prn" "$scratch/work/LPT1.PRN" ||
  fail "LPT1.PRN under the limit is not the two copies printed without it"
echo "ok: copies beyond the limit"

# 4 blocks do not hold the dipole's plot as HPGL, which the examples'
# config.dat asks for in plots/.
fresh
run_limited 4 2S --text screen.txt
[ "$status" -eq 0 ] || fail "a saved plot beyond the limit: status $status: $(cat "$scratch/errors")"
grep -q '^Non salvato: Disco pieno ' "$scratch/work/screen.txt" ||
  fail "a saved plot beyond the limit: the prompt row says $(tail -n 1 "$scratch/work/screen.txt")"
[ -e "$scratch/work/plots" ] && fail "a saved plot beyond the limit: plots/ left behind"
expect_no_stray_file "a saved plot beyond the limit"
fresh
run_limited unlimited 2S
[ -s "$scratch/work/plots/dipole.plt" ] || fail "the plot is not saved without the limit"
echo "ok: a saved plot beyond the limit"
