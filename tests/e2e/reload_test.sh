#!/usr/bin/env bash
# wirelook-in in a real window beside an editor: the deck is saved as an
# editor saves it (a new file renamed over the old one) while the window is
# open, and the window shows the edited deck with the view kept, as replay
# draws a fresh start on the edited deck after the same keys. A deck saved
# half-written leaves the picture and says so in the title and on standard
# error; the next save is shown again. A writer that holds the deck open for
# seconds between two writes is read once, when it closes the deck.
#
# reload_test.sh BIN-DIR DECK
set -u
bin=$1
deck=$2
name=$(basename "$deck")
# shellcheck source=window.sh
source "$(dirname "${BASH_SOURCE[0]}")/window.sh"

# save FILE: FILE becomes the deck in the window's folder, as an editor saves
# it: written beside the deck and renamed over it.
save() {
  cp "$1" "$work/window/.$name.swp"
  mv "$work/window/.$name.swp" "$work/window/$name"
}

start_session
start_xvfb
prepare "$deck"
open_program wirelook-in "$name"
# Fitted, then zoomed out: the edits below stay in the picture, so the title
# says nothing but what the reloads give it.
send '{RIGHT}{HOME}{PGUP}{PGUP}{PGUP}+'
expect_screen "before the edit"

# The director grows by a metre at each end; the view stays as the user left it.
sed -e 's/^GW  3   21   1.60000   0.00000  -2.38000   1.60000   0.00000   2.38000/GW  3   21   1.60000   0.00000  -3.38000   1.60000   0.00000   3.38000/' \
  "$deck" >"$work/longer.nec"
cmp -s "$deck" "$work/longer.nec" && fail "the edit changed nothing in $deck"
save "$work/longer.nec"
cp "$work/longer.nec" "$work/start/$name"
expect_screen "the edited deck, the view kept"
expect_title "wirelook-in — $name — cards as written"

# Half a deck: no GE card yet. The picture stays.
head -n 7 "$deck" >"$work/half.nec"
save "$work/half.nec"
expect_title "wirelook-in — $name — cards as written (reload failed)"
poll 10 grep -qx "$name: Input past end of file in readCardFile" "$work/program.err" ||
  fail "standard error says '$(cat "$work/program.err")'"
expect_screen "the picture kept after a failed reload"

# Saved whole again, with a wire more.
{
  head -n 8 "$deck"
  echo "GW  4   21   3.20000   0.00000  -2.30000   3.20000   0.00000   2.30000   0.01000"
  tail -n +9 "$deck"
} >"$work/four.nec"
save "$work/four.nec"
cp "$work/four.nec" "$work/start/$name"
expect_screen "four wires"
expect_title "wirelook-in — $name — cards as written"
send '-'
expect_screen "the new wire highlighted"

# A writer that holds the deck open while it works, as NEC holds the
# listing it writes while it solves: half of the deck, two seconds, the
# rest. The deck is read once, when the writer closes it: the title never
# says that a reload failed, and no report is written.
reports=$(grep -c "^$name: " "$work/program.err")
head -n 8 "$deck" >"$work/three.nec"
echo "GW  5   21   4.80000   0.00000  -2.20000   4.80000   0.00000   2.20000   0.01000" >>"$work/three.nec"
tail -n +9 "$deck" >>"$work/three.nec"
{
  head -n 7 "$work/three.nec"
  sleep 2
  tail -n +8 "$work/three.nec"
} >"$work/window/$name" &
writer=$!
while kill -0 "$writer" 2>/dev/null; do
  case $(window_title) in
    *"reload failed"*) fail "the title says '$(window_title)' while the writer holds the deck" ;;
  esac
  sleep 0.1
done
wait "$writer"
cp "$work/three.nec" "$work/start/$name"
expect_screen "the deck its writer held open, read once it was closed"
[ "$(grep -c "^$name: " "$work/program.err")" -eq "$reports" ] ||
  fail "a reload failed while the writer held the deck: $(cat "$work/program.err")"
case $(window_title) in
  *"reload failed"*) fail "the title says '$(window_title)' after the writer closed the deck" ;;
esac

# The reports of the failed reload are the window's, not replay's.
program_notes+="|^$name: "
send '{ESC}'
finish 0 'STOP( in .+)?'
