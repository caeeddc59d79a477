#!/usr/bin/env bash
# The programs in a real window on input they refuse: each writes its failure
# report (Italian for lobedeck, English for the viewers) as one line on
# standard error at once, keeps its window with the report in view until a
# key, a click or the close button, and then ends with status 1, as in
# replay's run. Shift alone, PrintScreen and the full-screen keys do not end
# the wait.
#
# failures_test.sh BIN-DIR EXAMPLES-DIR CORPUS-DIR
set -u
bin=$1
examples=$2
corpus=$3
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# still_in_view WHAT: the program runs on, with its report in view.
still_in_view() {
  sleep 0.5
  program_ended && fail "$1: the window closed"
  expect_screen "$1"
}

# Ways to end the wait.
by_key() { send x; }
by_click() { click; }
by_close() { timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"; }
by_key_after_others() {
  press Shift_L
  still_in_view "after Shift"
  press F11 alt+Return
  still_in_view "after the full-screen keys"
  screenshot "$name-001.png" "the report saved"
  send ' '
}

# refused WHAT PROGRAM TAIL TITLE STDERR-RE END [FILE...]: PROGRAM, started on
# TAIL in a folder holding FILEs, titles its window TITLE, reports STDERR-RE,
# keeps it in view until END and ends with status 1.
refused() {
  local what=$1 words=$3 title_text=$4 report=$5 end=$6
  name=$2
  shift 6
  prepare "$@"
  echo "$what:"
  open_program "$name" "$words"
  expect_title "$title_text"
  poll 10 grep -Eqx "$report" "$work/program.err" ||
    fail "no report on standard error while the window is open: '$(cat "$work/program.err")'"
  still_in_view "the report in view"
  "$end"
  finish 1 "$report"
}

start_session
start_xvfb
refused "no such deck" wirelook-in missing.nec "wirelook-in — missing.nec" \
  'File not found in .+' by_key
refused "a listing given as a deck" wirelook-in dipole.out "wirelook-in — dipole.out" \
  'Input past end of file in .+' by_click "$examples/dipole.out"
refused "no file name" wirelook-out "" wirelook-out 'Bad file name or number in .+' by_close
refused "no config.dat" lobedeck dipole.out "lobedeck — dipole.out" 'File non trovato in .+' \
  by_key_after_others "$examples/dipole.out"
listing=$corpus/listings/ex4_current_source_sq_loop.out
if [ -f "$listing" ]; then
  refused "a listing without input parameters" lobedeck "$(basename "$listing")" \
    "lobedeck — $(basename "$listing")" 'Input oltre la fine del file in .+' by_key \
    "$listing" "$examples/config.dat"
else
  echo "corpus missing at $corpus: not trying a listing without input parameters"
fi
