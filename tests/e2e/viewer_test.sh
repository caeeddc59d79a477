#!/usr/bin/env bash
# wirelook-out or wirelook-in in a real window, as a user meets it: turned,
# tilted, zoomed, panned, recoloured, another piece highlighted, the keys of
# the program alone, and Esc, which ends it with the report STOP. Every
# screen is compared with what replay draws for the same keys.
#
# viewer_test.sh BIN-DIR PROGRAM FILE
set -u
bin=$1
program=$2
file=$3
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

start_session
start_xvfb
prepare "$file"
open_program "$program" "$(basename "$file")"
expect_screen "first frame"
send '{RIGHT}'
expect_screen "turned"
send '{DOWN}{DOWN}'
expect_screen "tilted"
send '{PGDN}'
expect_screen "zoomed in"
send 6
expect_screen "panned right"
send 0
expect_screen "centred again"
send xyzb
expect_screen "axes and background recoloured"
send s
expect_screen "highlight recoloured"
send +
expect_screen "next piece highlighted"
case $program in
  wirelook-out)
    send '**'
    expect_screen "current scale raised twice"
    ;;
  wirelook-in)
    send l
    expect_screen "wires recoloured"
    ;;
esac
send '{ESC}'
finish 0 'STOP( in .+)?'
