# shellcheck shell=bash
# How the shell tests end early, sourced by them: skip (status 77, which
# ctest counts as skipped) or fail, with the reason.

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  exit 1
}
