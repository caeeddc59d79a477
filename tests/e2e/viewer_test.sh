#!/usr/bin/env bash
# wirelook-out or wirelook-in in a real window, as a user meets it: its size
# and title, fitted with Home, turned, tilted, zoomed, panned, recoloured,
# another piece highlighted, the keys of the program alone, turned and zoomed
# with the mouse, the screen saved with PrintScreen, and Esc, which ends it
# with the report STOP. Every screen is compared with what replay draws for
# the same keys. Then PrintScreen where the program (run as nobody) cannot
# write, and, with a window manager that takes Print for itself as users'
# desktops do, F12 and the full screen.
#
# viewer_test.sh BIN-DIR PROGRAM FILE OUTSIDE
set -u
bin=$1
program=$2
file=$3
# What the first frame's title says after the file's name: " (Home: fit)"
# where the starting view leaves part of the structure outside the picture.
outside=${4:-}
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# repeated N KEY: KEY N times.
repeated() {
  local i keys=
  for ((i = 0; i < $1; i++)); do keys+=$2; done
  echo "$keys"
}

start_session
command -v openbox >/dev/null || skip "openbox is not installed"
start_xvfb
prepare "$file"
open_program "$program" "$(basename "$file")"
# 1280 x 960 is the largest multiple of 640 x 480 within 90 % of 1920 x 1080.
expect_geometry 1280 960 320 60
# wirelook-in names the view it shows.
cards_title="$program — $(basename "$file")"
[ "$program" = wirelook-in ] && cards_title+=" — cards as written"
expect_title "$cards_title$outside"
expect_screen "first frame"
# Home fits the structure to the view; the title no longer asks for it.
send '{HOME}'
expect_screen "fitted with Home"
expect_title "$cards_title"
send '{PGDN}{PGDN}'
expect_title "$cards_title (Home: fit)"
send g
expect_title "$cards_title"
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
    send A
    expect_screen "current scale to the largest current"
    step=24
    ;;
  wirelook-in)
    send l
    expect_screen "wires recoloured"
    # Zoomed in as it is, the longest element runs off the top of the
    # picture in either view, and the title asks for Home.
    send E
    expect_screen "the segments that the deck builds"
    expect_title "wirelook-in — $(basename "$file") — all 63 segments (E: cards as written) (Home: fit)"
    send e
    expect_screen "the cards as written again"
    expect_title "$cards_title (Home: fit)"
    step=28
    ;;
esac

# The mouse: a step of the drag is `step` pixels of the picture seen as
# 640 x 480, twice as many in the window.
wheel toward '{PGUP}'
expect_screen "zoomed out with the wheel"
wheel away '{PGDN}'
expect_screen "zoomed in with the wheel"
drag 900 300 $((-5 * 2 * step - 7)) $((3 * 2 * step + 9)) "$(repeated 5 '{LEFT}')$(repeated 3 '{DOWN}')"
expect_screen "turned and tilted with a drag"
drag 300 700 $((2 * step + 2 * step - 1)) $((-2 * step)) '{RIGHT}{UP}'
expect_screen "a drag of a step and most of another, and one up"
click
expect_screen "a click changes nothing"

# PrintScreen changes nothing on the screen, and the program never sees it.
screenshot "$program-001.png" "first PrintScreen"
screenshot "$program-002.png" "second PrintScreen"
expect_screen "the screen after PrintScreen"
send '{ESC}'
finish 0 'STOP( in .+)?'

# PrintScreen where the program may not write says why and changes nothing.
run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
open_program "$program" "$(basename "$file")"
send '{RIGHT}'
expect_screen "run by nobody in a folder of root's"
press Print
poll 10 grep -qx "cannot save $program-001.png: Permission denied" "$work/program.err" ||
  fail "PrintScreen in a folder that cannot be written: '$(cat "$work/program.err")'"
[ -e "$work/window/$program-001.png" ] && fail "a screenshot appeared where none can be written"
expect_screen "the screen after PrintScreen failed"
send '{ESC}'
finish 0 'STOP( in .+)?'
run_as=()

# Full screen: the 4:3 picture with black bars, then the window as it was.
start_window_manager
open_program "$program" "$(basename "$file")"
send '{UP}'
expect_screen "a window under the window manager"
# The window manager keeps Print for itself, as desktops do: F12 saves.
press Print
poll 10 test -e "$work/wm-took-print" || fail "the window manager did not take Print"
screenshot "$program-001.png" "F12 where the window manager takes Print" F12
windowed=$(window_geometry)
for toggle in alt+Return F11; do
  press "$toggle"
  expect_geometry 1920 1080 0 0
  expect_screen "full screen after $toggle"
  send '{LEFT}'
  expect_screen "turned in the full screen"
  press "$toggle"
  # shellcheck disable=SC2086 # the geometry is words
  expect_geometry $windowed
  expect_screen "the window again after $toggle twice"
done
send '{ESC}'
finish 0 'STOP( in .+)?'
