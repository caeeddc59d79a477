#!/usr/bin/env bash
# The C++ sources follow .clang-format: clang-format would change nothing.
# On drift it names the files and the lines; `clang-format -i FILE` mends
# them. Skipped without clang-format.
#
# format_test.sh PROJECT-DIR
set -u
# shellcheck source=support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/support/shell.sh"
command -v clang-format >/dev/null || skip "clang-format is not installed (Debian package clang-format)"
cd "$1" || fail "no project at $1"
folders=(bench fuzz lobedeck nec platform tests tools viewer3d web wirelook-in wirelook-out)
mapfile -t sources < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#sources[@]} -gt 0 ] || fail "no C++ sources under ${folders[*]}"
clang-format --dry-run --Werror "${sources[@]}" ||
  fail "the files named above drift from .clang-format: clang-format -i FILE mends one"
echo "${#sources[@]} files follow .clang-format"
