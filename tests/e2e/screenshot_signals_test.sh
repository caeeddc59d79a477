#!/usr/bin/env bash
# PrintScreen cut short by every catchable signal that ends a program by
# default: a seam loaded with LD_PRELOAD slows the program's writes, so that
# the signal lands while the screenshot is written; once with unnamed new
# files and once where the file system has none. The program ends with the
# signal's status and leaves no screenshot, whole or part, and no temporary
# file beside its deck.
#
# screenshot_signals_test.sh BIN-DIR EXAMPLES-DIR WRITE-SEAM
set -u
bin=$1
examples=$2
seam=$3
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

start_session
start_xvfb
# Those whose default action also dumps core leave no core file.
ulimit -c 0
prepare "$examples/yagi.nec"

for signal in "${ending_signals[@]}"; do
  for temporaries in unnamed named; do
    what="SIG$signal during PrintScreen ($temporaries new file)"
    settings=(LD_PRELOAD="$seam" SEAM_SLOW_WRITES_MS=1500
      ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0)
    [ "$temporaries" = named ] && settings+=(SEAM_NO_UNNAMED_FILES=1)
    rm -rf "$work/window"
    cp -r "$work/start" "$work/window"
    launch wirelook-in "$work/window" env --default-signal "${settings[@]}" "$bin/wirelook-in" yagi.nec
    find_window
    press Print
    poll 10 writes_in "$program_pid" "$work/window" || fail "$what: the screenshot was never written"
    kill "-$signal" "$program_pid"
    { await_exit; } 2>/dev/null
    wanted=$((128 + $(kill -l "$signal")))
    [ "$program_status" -eq "$wanted" ] || fail "$what: status $program_status, wanted $wanted"
    left=$(ls -A "$work/window")
    [ "$left" = yagi.nec ] || fail "$what: the folder holds $(echo "$left")"
  done
  echo "ok: SIG$signal during PrintScreen"
done
