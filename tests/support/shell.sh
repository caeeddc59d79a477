# shellcheck shell=bash disable=SC2034 # ending_signals goes to the scripts
# What the shell tests share, sourced by them: how they end early, skipped
# (status 77, which ctest counts as skipped) or failed, with the reason;
# their scratch folder; the signals that end a program, and whether one is
# writing.

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  exit 1
}

# scratch_folder NAME [CLEANUP]: a fresh folder, its path in the variable
# NAME, removed with everything in it when the script ends, after the
# function CLEANUP when one is named.
scratch_folder() {
  local folder
  folder=$(mktemp -d) || fail "cannot make a scratch folder"
  printf -v "$1" '%s' "$folder"
  scratch_path=$folder
  scratch_cleanup=${2:-}
  trap remove_scratch_folder EXIT
}
remove_scratch_folder() {
  [ -z "$scratch_cleanup" ] || "$scratch_cleanup"
  rm -rf "$scratch_path"
}

# writes_in PID FOLDER: the process PID holds a file of FOLDER open for
# writing (a new file, with or without a name, or one rewritten in place).
writes_in() {
  local fd key value
  for fd in $(find /proc/"$1"/fd -lname "$2/*" 2>/dev/null); do
    while read -r key value; do
      [ "$key" = flags: ] && [ $((0$value & 3)) -ne 0 ] && return 0
    done <"/proc/$1/fdinfo/${fd##*/}"
  done 2>/dev/null
  return 1
}

# The signals that end a program by default and can be caught, but SIGSEGV,
# SIGBUS and SIGFPE, whose handlers in the test build are the sanitizers',
# and SIGPIPE and SIGXFSZ, which the programs ignore.
ending_signals=(HUP INT QUIT ILL TRAP ABRT USR1 USR2 ALRM TERM STKFLT XCPU VTALRM PROF IO PWR SYS
  RTMIN RTMIN+1 RTMAX)
