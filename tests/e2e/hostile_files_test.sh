#!/usr/bin/env bash
# The programs in a real window when their files turn hostile under them:
# - the deck that wirelook-in follows replaced by a FIFO that nobody writes
#   and by a link to /dev/zero: the reload fails at once (title, standard
#   error), keys and the close button act within a second, and the deck
#   put back is shown again;
# - lobedeck's P with LPT1.PRN a FIFO that nobody reads: "Stampante non
#   pronta" at once, the window answering; with a slow reader: the copy
#   served whole while the window answers its keys, and Esc during a copy
#   going back to the menu;
# - standard error a pipe whose reader has gone, during PrintScreen and a
#   failed reload: the program goes on and ends as it would.
# Every wait is bounded.
#
# hostile_files_test.sh BIN-DIR EXAMPLES-DIR
set -u
bin=$1
examples=$2
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# The plot's hard copy: the screen and the corner of its peak block.
copy_bytes=91600

start_session
[ -w /dev/lp0 ] && skip "a printer is attached at /dev/lp0"
start_xvfb

# --- The followed deck becomes a FIFO, then a link to /dev/zero.

declare -A make_special=([FIFO]='mkfifo yagi.nec' ['link to /dev/zero']='ln -s /dev/zero yagi.nec')
prepare "$examples/yagi.nec"
for what in FIFO 'link to /dev/zero'; do
  open_program wirelook-in yagi.nec
  # Fitted, then zoomed out, so that the title says nothing but what the
  # reloads give it.
  send '{RIGHT}{HOME}{PGUP}{PGUP}{PGUP}'
  expect_screen "before the deck becomes a $what"
  (cd "$work/window" && rm yagi.nec && eval "${make_special[$what]}")
  expect_title "wirelook-in — yagi.nec — cards as written (reload failed)"
  poll 10 grep -qx "yagi.nec: File not found in readCardFile" "$work/program.err" ||
    fail "the $what: standard error says '$(cat "$work/program.err")'"
  send '{UP}{PGUP}'
  expect_screen "keys at once with the deck a $what" 1
  (cd "$work/window" && rm yagi.nec && cp "$examples/yagi.nec" yagi.nec)
  expect_title "wirelook-in — yagi.nec — cards as written"
  send '+'
  expect_screen "the deck put back after the $what"
  (cd "$work/window" && rm yagi.nec && eval "${make_special[$what]}")
  expect_title "wirelook-in — yagi.nec — cards as written (reload failed)"
  timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"
  await_exit 1
  [ "$program_status" -eq 0 ] || fail "closed with the deck a $what: status $program_status"
  echo "the close button with the deck a $what: status 0"
done

# --- P with LPT1.PRN a FIFO: nobody reads it, then a slow reader.

prepare "$examples/dipole.out" "$examples/config.dat"
open_program lobedeck dipole.out
mkfifo "$work/window/LPT1.PRN"
send 2
expect_screen "the plot"
replay_printer=/dev/full
send p
expect_screen "a FIFO nobody reads is not ready, at once" 1
send x
expect_screen "the menu at once after the failed copy" 1

# read_slowly: takes the FIFO's bytes 4 KiB at a time, a tenth of a second
# apart, into copy.prn, until it holds a copy; then keeps the FIFO open.
read_slowly() {
  exec 3<"$work/window/LPT1.PRN"
  while [ "$(stat -c %s "$work/copy.prn")" -lt "$copy_bytes" ]; do
    dd bs=4096 count=1 status=none <&3 >>"$work/copy.prn"
    sleep 0.1
  done
  sleep 60
}
: >"$work/copy.prn"
read_slowly &
reader_pid=$!
replay_printer=LPT1.PRN
send 2p
# The copy takes seconds; PrintScreen is the window's own key, answered
# meanwhile.
press Print
poll 10 grep -q '^saved lobedeck-001.png$' "$work/program.err" ||
  fail "PrintScreen during a slow copy: '$(cat "$work/program.err")'"
[ "$(stat -c %s "$work/copy.prn")" -lt "$copy_bytes" ] ||
  fail "the copy was over before PrintScreen was answered"
echo "PrintScreen answered during the copy, $(stat -c %s "$work/copy.prn") bytes taken"
copy_taken() {
  [ "$(stat -c %s "$work/copy.prn")" -eq "$copy_bytes" ]
}
poll 30 copy_taken || fail "the reader took $(stat -c %s "$work/copy.prn") bytes, not a copy"
expect_screen "the plot after the copy"
# replay, whose printer file took the copy that the FIFO refused, prints this one second.
cmp -s "$work/copy.prn" <(tail -c "$copy_bytes" "$work/replay/LPT1.PRN") ||
  fail "the copy is not what replay prints"
echo "the slow reader took the whole copy"
# Esc during the next copy cuts it short and goes back to the menu.
send p
send '{ESC}'
replay_printer=/dev/full
expect_screen "Esc during a slow copy" 2
kill "$reader_pid" 2>/dev/null
send q
await_exit
[ "$program_status" -eq 0 ] || fail "lobedeck ended with status $program_status"

# --- Standard error a pipe whose reader has gone.

prepare "$examples/yagi.nec"
rm -rf "$work/window"
cp -r "$work/start" "$work/window"
program=wirelook-in
tail=yagi.nec
script=
(cd "$work/window" && exec "$bin/wirelook-in" yagi.nec) >"$work/program.out" 2> >(exec true) &
program_pid=$!
title=wirelook-in
find_window
send '{RIGHT}{HOME}{PGUP}{PGUP}{PGUP}'
expect_title "wirelook-in — yagi.nec — cards as written"
press Print
poll 10 test -s "$work/window/wirelook-in-001.png" || fail "PrintScreen saved nothing"
head -n 7 "$examples/yagi.nec" >"$work/window/half.nec"
mv "$work/window/half.nec" "$work/window/yagi.nec"
expect_title "wirelook-in — yagi.nec — cards as written (reload failed)"
send '{LEFT}'
expect_screen "keys after writes to a closed standard error"
send '{ESC}'
await_exit
[ "$program_status" -eq 0 ] || fail "with standard error closed: status $program_status"
echo "standard error closed: the program went on and ended with status 0"
