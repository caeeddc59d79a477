#!/usr/bin/env bash
# The programs in a real window, ended while they read an endless pipe (a
# listing followed by empty lines for ever), while they wait for a pipe's
# writer and while they wait at a menu:
# SIGTERM, SIGINT and SIGHUP end them with status 128 + the signal, the
# window's close button and another client's destroying the window with
# status 0 and nothing on standard error; nothing is left beside their
# files. Every wait is bounded.
#
# interrupt_test.sh BIN-DIR EXAMPLES-DIR
set -u
bin=$1
examples=$2
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

feeder_pid=
stop_feeder() {
  [ -n "$feeder_pid" ] && kill "$feeder_pid" 2>/dev/null
  feeder_pid=
}

# open_with PROGRAM TAIL COMMAND...: as open_program, in the folder as it
# stands, the program started by COMMAND (env, nohup).
open_with() {
  program=$1
  tail=$2
  script=
  shift 2
  # shellcheck disable=SC2086 # the tail is words
  launch "$program" "$work/window" "$@" "$bin/$program" $tail
  find_window
}

fresh_folder() {
  rm -rf "$work/window"
  cp -r "$work/start" "$work/window"
}

# The signals that a script's background jobs ignore, given back their default.
with_signals=(env --default-signal=INT,HUP,TERM)

# open_on_endless_pipe PROGRAM [LISTING]: PROGRAM in its window, reading a
# FIFO fed with LISTING and then empty lines without end; returns once it
# has read 2 MB from it, far beyond the listing.
open_on_endless_pipe() {
  fresh_folder
  mkfifo "$work/window/endless.out"
  (cat "${@:2}" && exec yes '') >"$work/window/endless.out" 2>/dev/null &
  feeder_pid=$!
  open_with "$1" endless.out "${with_signals[@]}"
  poll 60 has_read 2000000 || fail "$program did not read the pipe: $(cat "$work/program.err")"
}
has_read() {
  local read
  read=$(awk '/^rchar:/ { print $2 }' "/proc/$program_pid/io" 2>/dev/null)
  [ "${read:-0}" -ge "$1" ]
}

# ended_with STATUS WHAT: the program has ended with STATUS, silent on
# standard error, and left nothing in its folder but what it was given.
ended_with() {
  await_exit
  stop_feeder
  [ "$program_status" -eq "$1" ] || fail "$2: status $program_status, wanted $1: $(cat "$work/program.err")"
  [ -s "$work/program.err" ] && fail "$2: standard error holds: $(cat "$work/program.err")"
  local left
  left=$(cd "$work/window" && ls -A | grep -vx -e config.dat -e endless.out -e dipole.out)
  [ -z "$left" ] || fail "$2: left behind: $left"
  echo "$2: status $program_status"
}

start_session
start_xvfb
prepare "$examples/dipole.out" "$examples/config.dat"

declare -A signal_numbers=([TERM]=15 [INT]=2 [HUP]=1)
for signal in TERM INT HUP; do
  open_on_endless_pipe lobedeck "$examples/dipole.out"
  kill "-$signal" "$program_pid"
  ended_with $((128 + ${signal_numbers[$signal]})) "SIG$signal while lobedeck reads"
done

open_on_endless_pipe wirelook-out
kill -TERM "$program_pid"
ended_with 143 "SIGTERM while wirelook-out reads"

open_on_endless_pipe lobedeck "$examples/dipole.out"
timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"
ended_with 0 "the close button while lobedeck reads"

open_on_endless_pipe wirelook-out
timeout 10 "$bin/close-window" --destroy "$window" || fail "cannot destroy the window"
ended_with 0 "the window destroyed while wirelook-out reads"

# A FIFO that no program writes to yet is waited for with the window served.
fresh_folder
mkfifo "$work/window/endless.out"
open_with lobedeck endless.out
timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"
ended_with 0 "the close button while lobedeck waits for a writer"

fresh_folder
open_with lobedeck dipole.out
expect_screen "main menu"
timeout 10 "$bin/close-window" --destroy "$window" || fail "cannot destroy the window"
ended_with 0 "the window destroyed at lobedeck's menu"

fresh_folder
open_with lobedeck dipole.out "${with_signals[@]}"
send C
expect_screen "defaults menu"
kill -HUP "$program_pid"
ended_with 129 "SIGHUP at the defaults menu"
cmp -s "$examples/config.dat" "$work/window/config.dat" || fail "config.dat changed"

# Started with SIGHUP ignored, as nohup starts a program, it goes on.
fresh_folder
open_with lobedeck dipole.out nohup
kill -HUP "$program_pid"
send 2
expect_screen "the plot after SIGHUP under nohup"
timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"
await_exit
[ "$program_status" -eq 0 ] || fail "nohup: status $program_status"
echo "SIGHUP under nohup: lobedeck went on"
