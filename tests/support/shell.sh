# shellcheck shell=bash
# What the shell tests share, sourced by them: how they end early, skipped
# (status 77, which ctest counts as skipped) or failed, with the reason; and
# their scratch folder.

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
