#!/usr/bin/env bash
# lobedeck in a real window, as a user meets it: the menu, the defaults menu
# (trace both), the polar plot printed twice and saved, the structure view
# turned, zoomed and with segments chosen, and Q; the mouse, which does
# nothing but in the structure view, PrintScreen and the full-screen keys,
# which the program never sees; the title before and after the file name is
# typed; a sweep: F, the title naming the frequency, the sweep page printed.
# Every screen is compared with what replay draws for the same keys,
# config.dat, the printer file and the saved plot with what replay writes.
#
# lobedeck_test.sh BIN-DIR EXAMPLES-DIR
set -u
bin=$1
examples=$2
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# One hard copy of a screen in ESC/P: 190 bands, each a line-spacing
# command, a line end, a bit-image header, 460 columns and a line end; the
# plot's copy adds the peak block's corner in 10 passes of 200 columns.
page_bytes=89490
plot_bytes=91600

# expect_copies N BYTES: the printer file holds N copies of BYTES each, as
# replay prints them.
expect_copies() {
  expect_same_file LPT1.PRN "printed $1 times"
  local size
  size=$(stat -c %s "$work/window/LPT1.PRN")
  [ "$size" -eq $(($1 * $2)) ] || fail "LPT1.PRN has $size bytes, wanted $1 x $2"
}

start_session
# The printer port writes to /dev/lp0 when it can, and a test must not print.
[ -w /dev/lp0 ] && skip "a printer is attached at /dev/lp0"
start_xvfb
prepare "$examples/dipole.out" "$examples/config.dat"
open_program lobedeck dipole.out
expect_title "lobedeck — dipole.out"
expect_screen "main menu"
# The mouse does nothing here: any key it sent would be a key of the menu.
drag 400 300 200 150 ""
wheel away ""
wheel toward ""
click
expect_screen "main menu after the mouse"
send C
expect_screen "defaults menu"
send T
expect_screen "trace choice"
send B
expect_same_file config.dat "trace both"
expect_screen "main menu after the defaults"
send 2
expect_screen "polar plot of both traces"
# Any key leaves the plot; the mouse, PrintScreen and the full-screen keys
# (no window manager runs to make a full screen) are no keys of the program.
drag 400 300 -200 -150 ""
wheel away ""
click
press F11 alt+Return
screenshot lobedeck-001.png "the polar plot saved"
expect_screen "polar plot after the mouse and the window's keys"
send p
expect_copies 1 $plot_bytes
send P
expect_copies 2 $plot_bytes
# S saves the plot as the examples' config.dat says: HPGL in plots/.
send S
expect_same_file plots/dipole.plt "the plot saved"
expect_screen "polar plot after saving it"
send '{ESC}'
expect_screen "main menu after the plot"
send 3
expect_screen "structure view"
send '{LEFT}{LEFT}{UP}'
expect_screen "structure view turned and tilted"
send '{PGUP}'
expect_screen "structure view zoomed out"
# A step of the drag is 24 pixels of the picture seen as 640 x 480, 48 in
# the window.
wheel away '{PGDN}'
expect_screen "structure view zoomed in with the wheel"
drag 500 400 100 -60 '{RIGHT}{RIGHT}{UP}'
expect_screen "structure view turned and tilted with a drag"
send +
expect_screen "segment 2 highlighted"
send n
expect_screen "segment number asked"
send '12{ENTER}'
expect_screen "segment 12 highlighted"
send '{ESC}'
expect_screen "main menu after the structure view"
send Q
finish 0

# Without a file name the title is the program's until one is typed.
open_program lobedeck ""
expect_title lobedeck
send 'dipole.out{ENTER}'
expect_title "lobedeck — dipole.out"
expect_screen "main menu after the file name was typed"
send Q
finish 0

# A listing of several frequencies: the title names the frequency shown.
prepare "$examples/yagi-sweep-nec2c.out" "$examples/config.dat"
open_program lobedeck yagi-sweep-nec2c.out
expect_title "lobedeck — yagi-sweep-nec2c.out — 26.500 MHz (1 of 11)"
expect_screen "main menu of a sweep"
send 'F8{ENTER}'
expect_title "lobedeck — yagi-sweep-nec2c.out — 28.250 MHz (8 of 11)"
send 4
expect_screen "sweep page at the eighth frequency"
send P
expect_copies 1 $page_bytes
send '{ESC}Q'
finish 0
