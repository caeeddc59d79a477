#!/usr/bin/env bash
# The manual pages format without a single warning, and the page of each
# program has the sections a user looks for.
#
# man_test.sh MAN-DIR
set -u
pages=$1

# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
command -v groff >/dev/null || skip "groff is not installed (Debian package groff-base)"

for page in "$pages"/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff fails on $page: $warnings"
  [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
  echo "$(basename "$page"): no warnings"
done

for program in lobedeck wirelook-out wirelook-in; do
  for section in NAME SYNOPSIS DESCRIPTION KEYS WINDOW FILES "EXIT STATUS" EXAMPLES; do
    grep -qxE "\.SH \"?$section\"?" "$pages/$program.1" || fail "$program.1 has no $section section"
  done
done
echo "the pages of the three programs have all their sections"
