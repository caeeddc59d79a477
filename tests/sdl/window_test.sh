#!/usr/bin/env bash
# Runs the demo program in a real window on a private X server, presses real
# keys with xdotool, and compares captures of the window with the headless
# drawing of the same keys. Also checks the exit status after the window is
# closed and the one-line complaint when there is no display.
#
# window_test.sh BIN-DIR
set -u
bin=$1
# shellcheck source=../e2e/window.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/window.sh"

demo=$bin/window-demo
tail_words=(alpha beta)

start_session

# Without a display the program says so in one line and ends with status 1.
# The drivers are named, so that no test ever reaches for the console's
# graphics device.
no_display() {
  local what=$1
  shift
  env "$@" timeout 30 "$demo" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status $status, wanted 1"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: wanted one line on stderr, got: $(cat "$work/err")"
  grep -q '^window-demo: cannot open a window: ' "$work/err" ||
    fail "$what: unexpected complaint: $(cat "$work/err")"
  echo "$what: $(cat "$work/err")"
}
no_display "a DISPLAY with no server" -u WAYLAND_DISPLAY DISPLAY=:5999 SDL_VIDEODRIVER=x11
# SDL falls back on its offscreen driver, which shows nothing.
no_display "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11,offscreen
# libwayland complains on stderr when it has no runtime folder.
no_display "no Wayland" -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
  SDL_VIDEODRIVER=wayland,offscreen

start_xvfb
# xdotool types a key that the keyboard map lacks by binding it to a spare
# keycode and unbinding it at once; a program that looks the key up a
# moment later, as a loaded machine makes it, finds nothing there. The test
# binds é to a spare keycode for the whole session instead.
command -v xmodmap >/dev/null || skip "xmodmap is not installed (Debian package x11-xserver-utils)"
spare=$(timeout 10 xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2; exit }')
timeout 10 xmodmap -e "keycode $spare = eacute Eacute" || fail "cannot bind é to keycode $spare"
launch window-demo "$work" "$demo" "${tail_words[@]}"
find_window

# expect_demo KEYS WHAT: the window shows the demo's headless screen after KEYS.
expect_demo() {
  timeout 60 "$bin/window-demo-replay" "$1" "$work/expected.png" "${tail_words[@]}" ||
    fail "window-demo-replay failed on '$1'"
  expect_picture "$work/expected.png" "$2"
}

resize() {
  timeout 10 xdotool windowsize --sync "$window" "$1" "$2" || fail "cannot resize the window to $1 x $2"
}

expect_demo "" "first picture"
press x
expect_demo "x" "after x"
press KP_Add
expect_demo "x+" "after keypad +"
press eacute
expect_demo "x+"$'\x82' "after e acute"
press Up
expect_demo "x+"$'\x82'"{UP}" "after Up"
press KP_Home
all_keys="x+"$'\x82'"{UP}{HOME}"
expect_demo "$all_keys" "after keypad Home with NumLock off"
resize 1000 600
expect_demo "$all_keys" "in a 1000 x 600 window"
resize 700 740
expect_demo "$all_keys" "in a 700 x 740 window"
resize 641 481
expect_demo "$all_keys" "in a 641 x 481 window"

# Closing the window ends the program at once with status 0.
timeout 10 "$bin/close-window" "$window" || fail "cannot ask the window to close"
await_exit
[ "$program_status" -eq 0 ] || fail "exit status $program_status after closing the window: $(cat "$work/program.err")"
[ -s "$work/program.err" ] && fail "the demo wrote on stderr: $(cat "$work/program.err")"
echo "closed: exit status 0"

# The window keeps X's compiled Compose table in the user's cache folder,
# made readable by the user only; where it cannot be made the window opens
# all the same and says nothing.
# compose_cache WHAT HOME XDG_CACHE_HOME FOLDER: FOLDER made ("-" for none).
compose_cache() {
  local what=$1 home=$2 cache_home=$3 folder=$4
  local -a environment=(env -u XCOMPOSECACHE -u XDG_CACHE_HOME "HOME=$home")
  [ "$cache_home" = - ] || environment+=("XDG_CACHE_HOME=$cache_home")
  launch window-demo "$work" "${environment[@]}" "$demo" "${tail_words[@]}"
  find_window
  timeout 10 "$bin/close-window" "$window" || fail "$what: cannot ask the window to close"
  await_exit
  [ "$program_status" -eq 0 ] || fail "$what: exit status $program_status: $(cat "$work/program.err")"
  [ -s "$work/program.err" ] && fail "$what: the demo wrote on stderr: $(cat "$work/program.err")"
  if [ "$folder" != - ]; then
    [ "$(stat -c %a "$folder" 2>/dev/null)" = 700 ] || fail "$what: no folder $folder of mode 700"
  fi
  echo "compose cache, $what: ${folder/#$work/WORK}"
}
mkdir -p "$work/home" "$work/home-without-cache"
: >"$work/home-without-cache/.cache" # a file where the folder would be
while IFS='|' read -r what home cache_home folder; do
  compose_cache "$what" "$home" "$cache_home" "$folder"
done <<CASES
in ~/.cache|$work/home|-|$work/home/.cache/lobedeck-tools/compose
in XDG_CACHE_HOME|$work/home|$work/cache|$work/cache/lobedeck-tools/compose
not where a file is in the way|$work/home-without-cache|-|-
not where the home is missing|$work/no-home|-|-
CASES
[ -e "$work/no-home" ] && fail "the window made the missing home folder"
echo "compose cache: the missing home stays missing"
