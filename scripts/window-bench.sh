# shellcheck shell=bash disable=SC2034,SC2154 # root comes from the script; build, work and display go to it
# What scripts/idle-cpu and scripts/first-picture share, sourced by them: the
# release build in build-bench/, a working folder with lobedeck's config.dat,
# an Xvfb screen of a common desktop's size (1920 x 1080) in $display, and the
# example each program opens. `root` is the project's folder; the programs
# started are listed in `pids` and ended with the session.

build=$root/build-bench

"$root/scripts/setup" test
cmake -S "$root" --preset bench >/dev/null

# shellcheck source=../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  end_xvfb
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# lobedeck reads config.dat from the current directory.
cp "$root/examples/config.dat" "$work/config.dat"

start_xvfb_in "$work" || { echo "${0##*/}: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
display=$xvfb_display

# example PROGRAM: the example file PROGRAM opens.
example() {
  case $1 in
    wirelook-in) echo "$root/examples/dipole.nec" ;;
    *) echo "$root/examples/dipole.out" ;;
  esac
}

# for_programs MEASURE [PROGRAM [FILE]]: MEASURE PROGRAM FILE for the program
# named, or for all three on their examples.
for_programs() {
  local measure=$1
  shift
  if [ $# -ge 1 ]; then
    "$measure" "$1" "$(realpath "${2:-$(example "$1")}")"
  else
    local program
    for program in lobedeck wirelook-out wirelook-in; do
      "$measure" "$program" "$(example "$program")"
    done
  fi
}
