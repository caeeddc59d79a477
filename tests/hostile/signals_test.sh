#!/usr/bin/env bash
# Every catchable signal that ends a program by default, sent while a file
# is being written: config.dat written by the defaults menu as a new file
# renamed over the old one (with an unnamed new file, and with a named one
# where the file system has no unnamed files) and in place (config.dat has
# a second name), and a printer copy appended to LPT1.PRN. A seam loaded
# with LD_PRELOAD slows each write down, so that the signal lands in its
# middle. The signal ends replay with its own status and leaves the files
# whole: the old config.dat, or in place the new one; no part of a copy;
# nothing beside them.
#
# signals_test.sh REPLAY EXAMPLES-DIR WRITE-SEAM
set -u
replay=$(realpath "$1")
examples=$(realpath "$2")
seam=$(realpath "$3")
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"

scratch_folder scratch
# Those whose default action also dumps core leave no core file.
ulimit -c 0

fresh() {
  rm -rf "$scratch/work"
  mkdir "$scratch/work"
  cp "$examples/dipole.out" "$examples/config.dat" "$scratch/work/"
}

# start KEYS [OPTION...]: replay on the dipole with KEYS, each write slowed
# by the seam, every signal at its default action; more seam settings in
# the variables given as environment.
start() {
  local keys=$1
  shift
  (cd "$scratch/work" && exec env --default-signal LD_PRELOAD="$seam" SEAM_SLOW_WRITES_MS=1000 \
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 "${seam_settings[@]}" \
    "$replay" lobedeck --keys "$keys" "$@" -- dipole.out) >/dev/null 2>"$scratch/errors" &
  pid=$!
}
seam_settings=()

# poll SECONDS COMMAND...: COMMAND until it succeeds, at most SECONDS.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# writing: replay holds a file of its folder open for writing.
writing() {
  writes_in "$pid" "$scratch/work"
}
# printed: part of a copy is in LPT1.PRN.
printed() {
  [ -s "$scratch/work/LPT1.PRN" ]
}

# signalled SIGNAL WHAT READY: sends SIGNAL once READY holds, and expects
# replay to end by it.
signalled() {
  local signal=$1 what=$2 ready=$3
  poll 30 "$ready" || { kill -KILL "$pid"; fail "$what: the write never began: $(cat "$scratch/errors")"; }
  kill "-$signal" "$pid"
  # Quiet: bash would name the signal that ended its job.
  { wait "$pid"; } 2>/dev/null
  local status=$? wanted=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$wanted" ] || fail "$what: status $status, wanted $wanted: $(cat "$scratch/errors")"
}

# only FILE...: the folder holds these files and nothing else.
only() {
  local left
  left=$(ls -A "$scratch/work")
  [ "$left" = "$(printf '%s\n' "$@" | sort)" ] || fail "$what: the folder holds $(echo $left)"
}

for signal in "${ending_signals[@]}"; do
  for temporaries in unnamed named; do
    what="SIG$signal while config.dat is written ($temporaries new file)"
    seam_settings=()
    [ "$temporaries" = named ] && seam_settings=(SEAM_NO_UNNAMED_FILES=1)
    fresh
    start cth
    signalled "$signal" "$what" writing
    cmp -s "$examples/config.dat" "$scratch/work/config.dat" || fail "$what: config.dat changed"
    only config.dat dipole.out
  done
  seam_settings=()

  what="SIG$signal while config.dat is written in place"
  fresh
  ln "$scratch/work/config.dat" "$scratch/work/config.bak"
  start cth
  signalled "$signal" "$what" writing
  [ "$(sed -n 2p "$scratch/work/config.dat")" = $'hp\r' ] || fail "$what: config.dat is not the new one whole"
  cmp -s "$scratch/work/config.dat" "$scratch/work/config.bak" || fail "$what: the names differ"
  only config.bak config.dat dipole.out

  what="SIG$signal during a printer copy"
  fresh
  start 2p --printer LPT1.PRN
  signalled "$signal" "$what" printed
  [ ! -s "$scratch/work/LPT1.PRN" ] || fail "$what: LPT1.PRN holds $(stat -c %s "$scratch/work/LPT1.PRN") bytes"
  only LPT1.PRN config.dat dipole.out
  echo "ok: SIG$signal"
done
