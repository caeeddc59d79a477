#!/usr/bin/env bash
# Runs the demo program in a real window on a private X server, presses real
# keys with xdotool, and compares captures of the window with the headless
# drawing of the same keys. Also checks the exit status after the window is
# closed and the one-line complaint when there is no display.
#
# window_test.sh WINDOW-DEMO WINDOW-CHECK CLOSE-WINDOW
set -u

demo=$1
check=$2
close_window=$3
tail_words=(alpha beta)
tail_text="alpha beta"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian packages xvfb, xdotool, x11-apps)"
done

# SDL and the X libraries keep some memory to the end of the process, which
# LeakSanitizer would report as leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

work=$(mktemp -d)
xvfb_pid=
demo_pid=
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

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

# Xvfb picks a free display number itself and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not come up within 10 s"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

"$demo" "${tail_words[@]}" >"$work/demo.out" 2>"$work/demo.err" &
demo_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^window-demo$' | head -n1)
[ -n "$window" ] || fail "the demo's window did not appear: $(cat "$work/demo.err")"
# Inside the screen, so that a capture sees all of the window.
timeout 10 xdotool windowmove --sync "$window" 0 0 || fail "cannot move the window"

# The window may show the new picture a moment after the key: try for 5 s.
expect_picture() {
  local keys=$1 what=$2
  for _ in $(seq 50); do
    if timeout 10 xwd -silent -id "$window" -out "$work/capture.xwd" &&
      "$check" "$work/capture.xwd" "$keys" "$tail_text" >"$work/check.out" 2>&1; then
      echo "$what: $(cat "$work/check.out")"
      return
    fi
    sleep 0.1
  done
  fail "$what: $(cat "$work/check.out")"
}

press() {
  timeout 10 xdotool key "$1" || fail "xdotool cannot press $1"
}

resize() {
  timeout 10 xdotool windowsize --sync "$window" "$1" "$2" || fail "cannot resize the window to $1 x $2"
}

expect_picture "" "first picture"
# No window manager runs, so focus the window directly; keys go by XTEST.
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
press x
expect_picture "x" "after x"
press KP_Add
expect_picture "x+" "after keypad +"
press eacute
expect_picture "x+"$'\x82' "after e acute"
press Up
expect_picture "x+"$'\x82'"{UP}" "after Up"
press KP_Home
all_keys="x+"$'\x82'"{UP}{HOME}"
expect_picture "$all_keys" "after keypad Home with NumLock off"
resize 1000 600
expect_picture "$all_keys" "in a 1000 x 600 window"
resize 700 740
expect_picture "$all_keys" "in a 700 x 740 window"
resize 641 481
expect_picture "$all_keys" "in a 641 x 481 window"

# Closing the window ends the program at once with status 0.
timeout 10 "$close_window" "$window" || fail "cannot ask the window to close"
for _ in $(seq 100); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$demo_pid" 2>/dev/null && fail "the demo still runs 10 s after its window was closed"
wait "$demo_pid"
status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "exit status $status after closing the window: $(cat "$work/demo.err")"
[ -s "$work/demo.err" ] && fail "the demo wrote on stderr: $(cat "$work/demo.err")"
echo "closed: exit status 0"
