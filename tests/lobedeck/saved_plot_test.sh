#!/usr/bin/env bash
# S on the plot, lobedeck run by replay as a user runs it: the PNG is
# replay's own picture of the plot, the SVG a well-formed drawing whose
# curves are paths, the HPGL begins with IN; and keeps its pen on the page;
# a plot path that the user may not write is refused and leaves nothing
# behind (lobedeck runs as user nobody for it, skipped where the test cannot
# change user).
#
# saved_plot_test.sh REPLAY EXAMPLES-DIR
set -u
replay=$(realpath "$1")
examples=$(realpath "$2")
# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"

command -v python3 >/dev/null || skip "python3 is missing"
scratch_folder scratch
work=$scratch/work
mkdir "$work"
cp "$examples/yagi-nec2c.out" "$work/"

# config TYPE KIND PATH EXTENSION: the config.dat of the plot, both traces.
config() {
  printf '%s\r\nboth\r\n%s\r\n%s\r\n%s\r\n' "$1" "$2" "$3" "$4" >"$work/config.dat"
}

# lobedeck on the yagi with KEYS, the screen's text in screen.txt.
keys() {
  (cd "$work" && "$replay" lobedeck --keys "$1" --text screen.txt -- yagi-nec2c.out) ||
    fail "keys $1: status $?"
}

saved() {
  grep -q "^Salvato: $1 " "$work/screen.txt" ||
    fail "$1: the prompt row says $(tail -n 1 "$work/screen.txt")"
}

config lpolar HRP plots/ png
keys 2S
saved plots/yagi-nec2c.png
(cd "$work" && "$replay" lobedeck --keys 2 --png replay.png -- yagi-nec2c.out) || fail "replay --png"
cmp -s "$work/plots/yagi-nec2c.png" "$work/replay.png" || fail "the saved PNG is not replay's"
echo "ok: png"

config linear VRP drawings/ svg
keys 2S
saved drawings/yagi-nec2c.svg
python3 - "$work/drawings/yagi-nec2c.svg" <<'EOF' || fail "the SVG drawing"
import re, sys
import xml.etree.ElementTree as ET

svg = '{http://www.w3.org/2000/svg}'
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == svg + 'svg', root.tag
groups = {g.get('id'): g for g in root.iter(svg + 'g')}
assert set(groups) == {'grid', 'texts', 'traces'}, groups.keys()
curves = list(groups['traces'])
assert curves and all(c.tag == svg + 'path' for c in curves), [c.tag for c in curves]
# The vertical curve in yellow, the horizontal one in white.
assert {c.get('stroke') for c in curves} == {'#ffff55', '#ffffff'}
points = [tuple(map(float, p)) for c in curves
          for p in re.findall(r'[ML](-?[0-9.]+) (-?[0-9.]+)', c.get('d'))]
assert len(points) > 100, len(points)
assert all(0 <= x <= 640 and 0 <= y <= 480 for x, y in points)
texts = [t.text for t in groups['texts'].iter(svg + 'text')]
for text in ('PEAK 8.29 dBi TOTAL', 'VRP PHI 0', 'Vertical', '-40', '180'):
    assert text in texts, (text, texts)
EOF
echo "ok: svg"

config polar HRP plotter/ plt
keys 2S
saved plotter/yagi-nec2c.plt
python3 - "$work/plotter/yagi-nec2c.plt" <<'EOF' || fail "the HPGL drawing"
import re, sys

hpgl = open(sys.argv[1], encoding='ascii').read()
assert hpgl.startswith('IN;'), hpgl[:20]
moves = re.findall(r'(PU|PD)([-0-9,]*);', hpgl)
coordinates = [int(n) for _, numbers in moves for n in numbers.split(',') if n]
# The ten circles of the polar grid alone take 73 points each.
assert len(coordinates) > 2 * 10 * 73 and len(coordinates) % 2 == 0, len(coordinates)
# The page: 640 x 480 pixels of 15 plotter units.
assert all(0 <= x <= 9600 for x in coordinates[0::2])
assert all(0 <= y <= 7200 for y in coordinates[1::2])
assert re.search(r'SP\d;PU\d+,\d+;LBPEAK 8.29 dBi TOTAL\x03', hpgl)
assert hpgl.rstrip().endswith('SP0;')
EOF
echo "ok: plt"

# A plot path in a folder that the user may not write.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "not run: a plot path nobody may write (needs root, setpriv and user nobody)"
  exit 0
fi
chmod 755 "$scratch" "$work"
rm -rf "$work/plots" "$work/drawings" "$work/plotter"
config lpolar HRP plots/ png
mkdir "$scratch/nobody"
chown nobody "$scratch/nobody"
before=$(ls -lA --time-style=+ "$work")
(cd "$work" && setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups \
  "$replay" lobedeck --keys 2S --text "$scratch/nobody/screen.txt" -- yagi-nec2c.out) ||
  fail "as nobody: status $?"
grep -q '^Non salvato: Permesso negato ' "$scratch/nobody/screen.txt" ||
  fail "as nobody: the prompt row says $(tail -n 1 "$scratch/nobody/screen.txt")"
[ "$(ls -lA --time-style=+ "$work")" = "$before" ] || fail "as nobody: the folder changed"
echo "ok: a plot path nobody may write"
