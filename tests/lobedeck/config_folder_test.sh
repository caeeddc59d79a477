#!/usr/bin/env bash
# Where lobedeck finds config.dat: the current folder's when there is one,
# else the one of the user's configuration folder ($XDG_CONFIG_HOME/lobedeck,
# else ~/.config/lobedeck), made from the example defaults the first time;
# the defaults menu writes the file that was read. HOME and XDG_CONFIG_HOME
# point into a scratch folder. Where neither file can be read or made (an
# unwritable home, run as user nobody), the report names the file.
#
# config_folder_test.sh REPLAY EXAMPLES-DIR
set -u
replay=$(realpath "$1")
examples=$(realpath "$2")
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"

scratch_folder scratch
chmod 755 "$scratch"
made='lobedeck: made %s with the example defaults'

# config TRACE: a config.dat whose trace is TRACE.
config() { printf 'polar\r\n%s\r\nVRP\r\nplots/\r\nplt\r\n' "$1"; }

# start HOME XDG KEYS: lobedeck on the dipole in a fresh work folder with
# HOME and XDG_CONFIG_HOME (unset where "-"), given KEYS; its status in
# $status, its standard error in $scratch/errors, its screen in $scratch/out.txt.
start() {
  local -a environment=(env -u HOME -u XDG_CONFIG_HOME)
  [ "$1" = - ] || environment+=("HOME=$1")
  [ "$2" = - ] || environment+=("XDG_CONFIG_HOME=$2")
  (cd "$scratch/work" && "${run_as[@]}" "${environment[@]}" "$replay" lobedeck --keys "$3" \
    --text "$scratch/work/out.txt" -- dipole.out 2>"$scratch/errors" >/dev/null)
  status=$?
}
run_as=()

# fresh [TRACE]: an empty work folder with the dipole, with a config.dat of
# TRACE when one is given; the homes in the scratch folder removed.
fresh() {
  rm -rf "$scratch/work" "$scratch/home" "$scratch/xdg"
  mkdir "$scratch/work"
  cp "$examples/dipole.out" "$scratch/work/"
  [ $# -eq 0 ] || config "$1" >"$scratch/work/config.dat"
}

# shows TRACE WHAT: the defaults menu showed TRACE, without a word on
# standard error.
shows() {
  [ "$status" -eq 0 ] || fail "$2: status $status: $(cat "$scratch/errors")"
  grep -q "'T'race to be plotted is $1\$" "$scratch/work/out.txt" ||
    fail "$2: the menu showed: $(grep -a "'T'race" "$scratch/work/out.txt")"
}

# holds FILE TRACE WHAT: FILE is a config.dat of TRACE.
holds() {
  cmp -s "$1" <(config "$2") || fail "$3: $1 is not a config.dat of trace $2"
}

# Each case: HOME, XDG_CONFIG_HOME, the config.dat files there before the
# start (the work folder's trace; a file of trace hp in a configuration
# folder; optionally one of trace lpolar that must stay unread), the file that
# must be read and written.
h=$scratch/home
x=$scratch/xdg
while IFS='|' read -r what home xdg here user used unread; do
  fresh ${here:+"$here"}
  if [ -n "$user" ]; then
    mkdir -p "$(dirname "$user")"
    config hp >"$user"
  fi
  if [ -n "$unread" ]; then
    mkdir -p "$(dirname "$unread")"
    config lpolar >"$unread"
  fi
  [ -n "$here" ] && expected=$here || expected=hp
  start "$home" "$xdg" c
  shows "$expected" "$what"
  [ -s "$scratch/errors" ] && fail "$what: standard error says $(cat "$scratch/errors")"
  # T, B: the trace becomes both, in the file that was read only.
  start "$home" "$xdg" ctb
  [ "$status" -eq 0 ] || fail "$what, the menu: status $status: $(cat "$scratch/errors")"
  holds "$used" both "$what"
  if [ -n "$user" ] && [ "$used" != "$user" ]; then holds "$user" hp "$what: the other file"; fi
  if [ -n "$unread" ]; then holds "$unread" lpolar "$what: the file not read"; fi
  if [ "$used" != "$scratch/work/config.dat" ] && [ -e "$scratch/work/config.dat" ]; then
    fail "$what: a config.dat appeared in the current folder"
  fi
  echo "ok: $what"
done <<CASES
the current folder's wins|$h|$x|vp|$x/lobedeck/config.dat|$scratch/work/config.dat
the configuration folder's|$h|$x||$x/lobedeck/config.dat|$x/lobedeck/config.dat
~/.config without XDG_CONFIG_HOME|$h|-||$h/.config/lobedeck/config.dat|$h/.config/lobedeck/config.dat
XDG_CONFIG_HOME before ~/.config|$h|$x||$x/lobedeck/config.dat|$x/lobedeck/config.dat|$h/.config/lobedeck/config.dat
a relative XDG_CONFIG_HOME counts as none|$h|xdg||$h/.config/lobedeck/config.dat|$h/.config/lobedeck/config.dat
CASES

# Neither: the configuration folder's is made from the example defaults,
# once, and said so.
while IFS='|' read -r what home xdg made_file; do
  fresh
  start "$home" "$xdg" c
  shows vp "$what"
  # shellcheck disable=SC2059 # the format is ours
  [ "$(cat "$scratch/errors")" = "$(printf "$made" "$made_file")" ] ||
    fail "$what: standard error says '$(cat "$scratch/errors")'"
  cmp -s "$made_file" "$examples/config.dat" || fail "$what: $made_file is not the example's"
  start "$home" "$xdg" c
  shows vp "$what, the second start"
  [ -s "$scratch/errors" ] && fail "$what, the second start: standard error says $(cat "$scratch/errors")"
  [ -e "$scratch/work/config.dat" ] && fail "$what: a config.dat appeared in the current folder"
  echo "ok: $what"
done <<CASES
made in XDG_CONFIG_HOME|$h|$x|$x/lobedeck/config.dat
made in ~/.config|$h|-|$h/.config/lobedeck/config.dat
CASES

# refused WHAT HOME XDG REPORT: the start fails with REPORT, nothing made.
refused() {
  start "$2" "$3" c
  [ "$status" -eq 1 ] || fail "$1: status $status, not 1"
  [ "$(cat "$scratch/errors")" = "$4" ] || fail "$1: the report was: $(cat "$scratch/errors")"
  [ -e "$scratch/work/config.dat" ] && fail "$1: a config.dat appeared in the current folder"
  echo "ok: $1"
}

fresh
refused "no home and no XDG_CONFIG_HOME" - - "File non trovato in configure (config.dat)"

# An unwritable home: run as nobody where only root may write.
[ "$(id -u)" -eq 0 ] || skip "not root: cannot run lobedeck as another user"
command -v setpriv >/dev/null || skip "setpriv is missing"
id nobody >/dev/null 2>&1 || skip "there is no user nobody"
fresh
mkdir -m 755 "$h"
chown -R nobody "$scratch/work"
run_as=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
refused "an unwritable home" "$h" - \
  "File non trovato in configure (config.dat, $h/.config/lobedeck/config.dat)"
[ -z "$(ls -A "$h")" ] || fail "an unwritable home: something was made there: $(ls -A "$h")"
