#!/usr/bin/env bash
# Draws the screenshots of the README again with replay, from the example
# files: docs/screenshots.sh BUILD-DIR, BUILD-DIR a configured build folder
# (build/ once scripts/run has run).
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
cmake --build "$build" --target replay >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$docs"/../examples/* "$work"/
cd "$work"

# shot NAME PROGRAM KEYS FILE: docs/NAME.png, the screen after KEYS.
shot() {
  "$build/bin/replay" "$2" --keys "$3" --png "$docs/$1.png" -- "$4"
}
# The current scale raised 38 times by a tenth: the Yagi carries tens of
# milliamps, and the colours start at one.
raise=$(printf '*%.0s' {1..38})
shot lobedeck-menu lobedeck "" yagi-nec2c.out
shot lobedeck-plot lobedeck 2 yagi-nec2c.out
# The azimuth cut on the ARRL scale, with a config.dat of its own.
cp config.dat defaults.dat
printf 'lpolar\r\nboth\r\nHRP\r\nplots/\r\nplt\r\n' >config.dat
shot lobedeck-lpolar lobedeck 2 yagi-nec2c.out
mv defaults.dat config.dat
shot lobedeck-view lobedeck "3$raise{PGUP}" yagi-nec2c.out
shot wirelook-out wirelook-out "$raise{LEFT}{LEFT}{LEFT}{PGUP}{PGUP}" yagi-nec2c.out
shot wirelook-in wirelook-in "{PGUP}{PGUP}{PGUP}{PGUP}{PGUP}{UP}222" vertical.nec
