#!/usr/bin/env bash
# The programs in a real window on input they refuse: each ends at once with
# status 1 and its failure report (Italian for lobedeck, English for the
# viewers) as one line on standard error, as in replay's run.
#
# failures_test.sh BIN-DIR EXAMPLES-DIR CORPUS-DIR
set -u
bin=$1
examples=$2
corpus=$3
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# refused WHAT PROGRAM TAIL STDERR-RE [FILE...]: PROGRAM, started on TAIL in
# a folder holding FILEs, reports STDERR-RE and ends with status 1.
refused() {
  local what=$1 name=$2 words=$3 report=$4
  shift 4
  prepare "$@"
  echo "$what:"
  launch_program "$name" "$words"
  finish 1 "$report"
}

start_session
start_xvfb
refused "no such deck" wirelook-in missing.nec 'File not found in .+'
refused "a listing given as a deck" wirelook-in dipole.out 'Input past end of file in .+' \
  "$examples/dipole.out"
refused "no file name" wirelook-out "" 'Bad file name or number in .+'
refused "no config.dat" lobedeck dipole.out 'File non trovato in .+' "$examples/dipole.out"
listing=$corpus/listings/ex4_current_source_sq_loop.out
if [ -f "$listing" ]; then
  refused "a listing without input parameters" lobedeck "$(basename "$listing")" \
    'Input oltre la fine del file in .+' "$listing" "$examples/config.dat"
else
  echo "corpus missing at $corpus: not trying a listing without input parameters"
fi
