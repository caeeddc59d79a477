#!/usr/bin/env bash
# wirelook-in --flatten as a user runs it in a terminal without a display:
# the deck with its geometry as "GW" cards on standard output and nothing
# on standard error, status 0, no window; nec2c builds the same segments
# from it as from the deck. A deck whose geometry NEC refuses ends with
# status 1, its report on standard error and nothing on standard output.
#
# flatten_test.sh BIN-DIR DECK
set -u
bin=$1
deck=$2

# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
scratch_folder work
cd "$work" || fail "cannot enter $work"

# Two decks that differ in their geometry alone: the deck's wires, and the
# same with two copies of them, turned and moved.
cp "$deck" deck.nec
sed -e '0,/^GE/s/^GE/GM  1    2      10.0      20.0      30.0       0.5       0.0       1.0\nGE/' \
  deck.nec >copied.nec
cmp -s deck.nec copied.nec && fail "the copy card did not go into the deck"

for name in deck copied; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin/wirelook-in" --flatten "$name.nec" >"$name.flat" \
    2>"$name.err"
  status=$?
  [ "$status" -eq 0 ] || fail "--flatten $name.nec ended with $status: $(cat "$name.err")"
  [ -s "$name.err" ] && fail "--flatten $name.nec wrote on standard error: $(cat "$name.err")"
  grep -q '^GM' "$name.flat" && fail "the flat deck of $name.nec still holds a GM card"
  # Everything from the GE card on is as it was.
  cmp -s <(sed -n '/^GE/,$p' "$name.nec") <(sed -n '/^GE/,$p' "$name.flat") ||
    fail "the cards after the geometry of $name.nec changed"
  echo "$name.nec: $(grep -c '^GW' "$name.flat") GW cards"
done

if command -v nec2c >/dev/null; then
  # The segmentation tables of the deck and of its flat deck, without the
  # run's time and the file names.
  table() {
    cp "$1" table.nec
    nec2c -i table.nec -o table.out >/dev/null 2>&1
    sed -n '/SEGMENTATION DATA/,/^ *$/p' table.out
  }
  for name in deck copied; do
    [ -n "$(table "$name.nec")" ] || fail "nec2c prints no segmentation table for $name.nec"
    [ "$(table "$name.nec")" = "$(table "$name.flat")" ] ||
      fail "nec2c builds other segments from the flat deck of $name.nec"
    echo "$name.nec: nec2c builds the same segments from the flat deck"
  done
else
  echo "nec2c is not installed: the segments of the flat decks are not compared"
fi

printf 'CE\nGW 1 3 0 0 1 0 0 4 .01\nGX 1 0\nGE\n' >refused.nec
env -u DISPLAY -u WAYLAND_DISPLAY "$bin/wirelook-in" --flatten refused.nec >refused.flat \
  2>refused.err
status=$?
[ "$status" -eq 1 ] || fail "a deck NEC refuses ended with status $status"
[ -s refused.flat ] && fail "a deck NEC refuses wrote on standard output: $(cat refused.flat)"
[ "$(cat refused.err)" = "Geometry data error in GX card on line 3: it names no plane" ] ||
  fail "a deck NEC refuses says '$(cat refused.err)'"
echo "a deck NEC refuses: $(cat refused.err)"
