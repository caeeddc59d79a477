# shellcheck shell=bash
# The machinery of the window tests, sourced by their drivers: a private X
# server, a program in a real window fed real keys with xdotool, captures of
# the window compared with what the headless front end draws for the same
# keys, and the program's end. Every wait is bounded.
#
# The driver sets `bin`, the folder of the executables, then calls
# start_session. A scenario of one of the programs reads:
#
#   prepare FILE...            files for the program's working folder
#   open_program PROGRAM TAIL  starts it there in a window
#   send KEYS                  real keys, written as replay's key scripts
#   drag X Y DX DY KEYS        a drag with the left button that stands for KEYS
#   wheel away|toward KEYS     a notch of the wheel that stands for KEYS
#   expect_screen WHAT         the window shows what replay draws for the keys so far
#   expect_same_file NAME WHAT the program wrote NAME as replay does
#   screenshot NAME WHAT [KEY] PrintScreen (or KEY) saved the screen as NAME, as replay draws it
#   finish STATUS [STDERR-RE]  the program ended as replay's run of the keys does

# shellcheck source=../support/shell.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell.sh"
# shellcheck source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

# A script has a time of its own, within ctest's time-out for it (600 s), so
# that a run too slow to finish fails with a message of its own rather than
# being cut off by ctest.
script_seconds=540
script_deadline=

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (status 0) or SECONDS have passed by the clock (status 1), however
# long each try takes (an X client may wait up to its own time-out). The
# script fails when its own time runs out meanwhile.
poll() {
  local deadline=$(($(microseconds) + $1 * 1000000))
  shift
  until "$@"; do
    if [ -n "$script_deadline" ] && [ "$(microseconds)" -ge "$script_deadline" ]; then
      script_deadline=
      fail "the test ran out of its $script_seconds s while waiting for: $*"
    fi
    [ "$(microseconds)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
microseconds() {
  echo "${EPOCHREALTIME/[.,]/}"
}

xvfb_pid=
program_pid=
wm_pid=
# A program still running here has failed its test; SDL turns SIGTERM into a
# quit event that a stuck program would never read. Any other job of the
# script (a writer blocked on a FIFO that nobody reads any more, say) ends
# too, so that the wait for them is never endless.
end_session() {
  script_deadline=
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  end_xvfb
  local job
  for job in $(jobs -p); do kill "$job" 2>/dev/null; done
  poll 5 no_jobs_left
  for job in $(jobs -p); do kill -KILL "$job" 2>/dev/null; done
  wait 2>/dev/null
}
no_jobs_left() {
  [ -z "$(jobs -pr)" ]
}

# The working folder, and the X server once it is ready.
start_session() {
  local tool
  for tool in Xvfb xdotool xwd; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (Debian packages xvfb, xdotool, x11-apps)"
  done
  # SDL and the X libraries keep some memory to the end of the process,
  # which LeakSanitizer would report as leaks of ours.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
  scratch_folder work end_session
  script_deadline=$(($(microseconds) + script_seconds * 1000000))
}

# A private X server (xvfb.sh), whose screen is a common desktop's, on which
# a window opens at 1280 x 960.
start_xvfb() {
  start_xvfb_in "$work" || fail "Xvfb did not come up: $(cat "$work/xvfb.log")"
  DISPLAY=$xvfb_display
  export DISPLAY
  unset WAYLAND_DISPLAY
}

# start_window_manager: a window manager from here on, which full screens
# need; without one a window opens where it asks to and keeps its size. Like
# the screenshot tools of common desktops, it takes Print for itself: it
# touches $work/wm-took-print.
start_window_manager() {
  cat >"$work/openbox.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="Print">
      <action name="Execute"><command>touch $work/wm-took-print</command></action>
    </keybind>
  </keyboard>
</openbox_config>
XML
  openbox --sm-disable --config-file "$work/openbox.xml" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  poll 10 wm_ready || fail "openbox did not come up within 10 s: $(cat "$work/wm.log")"
}
wm_ready() {
  timeout 10 xdotool get_num_desktops >/dev/null 2>&1
}

# launch NAME FOLDER COMMAND...: starts the program NAME, COMMAND, in the
# background in FOLDER.
launch() {
  title=$1
  local folder=$2
  shift 2
  (cd "$folder" && exec "$@") >"$work/program.out" 2>"$work/program.err" &
  program_pid=$!
}

# The program's window, focused: keys go to the focused window (brought to
# the front as well when a window manager runs).
find_window() {
  poll 30 window_shown || fail "the window of $title did not appear: $(cat "$work/program.err")"
  if [ -n "$wm_pid" ]; then
    timeout 10 xdotool windowactivate --sync "$window" || fail "cannot activate the window"
  else
    timeout 10 xdotool windowfocus --sync "$window" || fail "cannot focus the window"
  fi
}

# xdotool gives up on the whole search when a window of the program's start
# vanishes under it, so it is asked again rather than told to wait.
window_shown() {
  window=$(timeout 10 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1)
  [ -n "$window" ]
}

# expect_title TITLE: the window's title is TITLE within 10 s.
expect_title() {
  poll 10 title_is "$1" || fail "the window's title is '$(window_title)', wanted '$1'"
  echo "title: $1"
}
window_title() {
  timeout 10 xdotool getwindowname "$window" 2>/dev/null
}
title_is() {
  [ "$(window_title)" = "$1" ]
}

# expect_geometry WIDTH HEIGHT [X Y]: the window's size and place within 10 s.
expect_geometry() {
  poll 10 geometry_is "$@" || fail "the window is $(window_geometry), wanted $*"
  echo "window: $*"
}
# Width, height, x and y, one blank apart.
window_geometry() {
  local name value
  local -A field=()
  while IFS='=' read -r name value; do
    field[$name]=$value
  done < <(timeout 10 xdotool getwindowgeometry --shell "$window" 2>/dev/null)
  [ -n "${field[WIDTH]:-}" ] && echo "${field[WIDTH]} ${field[HEIGHT]} ${field[X]} ${field[Y]}"
}
geometry_is() {
  local now
  now=$(window_geometry) || return 1
  [ $# -eq 2 ] && now=${now% * *}
  [ "$now" = "$*" ]
}

press() {
  timeout 10 xdotool key "$@" || fail "xdotool cannot press $*"
}

picture_matches() {
  timeout 10 xwd -silent -id "$window" -out "$work/capture.xwd" &&
    "$bin/window-check" "$work/capture.xwd" "$1" >"$work/check.out" 2>&1
}

# expect_picture SCREEN.png WHAT [SECONDS]: the window shows SCREEN within
# SECONDS (10); it may show a key's picture a moment after the key.
expect_picture() {
  poll "${3:-10}" picture_matches "$1" || fail "$2: $(cat "$work/check.out")"
  echo "$2: $(cat "$work/check.out")"
}

# await_exit [SECONDS]: the program has ended within SECONDS (10); its
# status is in program_status.
await_exit() {
  poll "${1:-10}" program_ended || fail "$title still runs ${1:-10} s after it should have ended"
  wait "$program_pid"
  program_status=$?
  program_pid=
}
program_ended() {
  ! kill -0 "$program_pid" 2>/dev/null
}

# --- Scenarios of the three programs ---

# prepare FILE...: the files the program finds in its working folder.
prepare() {
  rm -rf "$work/start"
  mkdir "$work/start"
  [ $# -eq 0 ] || cp "$@" "$work/start/"
}

# open_program PROGRAM TAIL: PROGRAM runs in its window in a copy of the
# prepared folder, with TAIL split into words as a shell would.
open_program() {
  launch_program "$@"
  find_window
}

# launch_program PROGRAM TAIL: as open_program, for a program that may end
# before its window can be found.
launch_program() {
  program=$1
  tail=$2
  script=
  saved=0
  rm -rf "$work/window"
  cp -r "$work/start" "$work/window"
  # shellcheck disable=SC2086 # the tail is words
  launch "$program" "$work/window" "${run_as[@]}" "$bin/$program" $tail
}
# What starts the program: nothing in between, or setpriv for another user.
run_as=()

# Key names of replay's scripts that xdotool spells otherwise; letters,
# digits and F1..F10 are spelt alike.
declare -A xdotool_names=([ESC]=Escape [ENTER]=Return [BS]=BackSpace [TAB]=Tab [UP]=Up
  [DOWN]=Down [LEFT]=Left [RIGHT]=Right [PGUP]=Prior [PGDN]=Next [HOME]=Home [END]=End
  [INS]=Insert [DEL]=Delete ['+']=plus ['-']=minus ['*']=asterisk ['/']=slash [' ']=space
  ['.']=period)

# send KEYS: presses KEYS, a key script as replay reads it, in the window.
send() {
  local rest=$1 name names=()
  while [ -n "$rest" ]; do
    case $rest in
      '{{'*) name=braceleft rest=${rest:2} ;;
      '{'*'}'*)
        name=${rest:1}
        name=${name%%\}*}
        rest=${rest:${#name}+2}
        ;;
      *) name=${rest:0:1} rest=${rest:1} ;;
    esac
    names+=("${xdotool_names[$name]:-$name}")
  done
  press "${names[@]}"
  script+=$1
}

# drag X Y DX DY KEYS: presses the left button at (X, Y) in the window, moves
# by (DX, DY) window pixels and lets go; the program gets KEYS.
drag() {
  timeout 10 xdotool mousemove --window "$window" "$1" "$2" mousedown 1 \
    mousemove --sync --window "$window" $(($1 + $3)) $(($2 + $4)) mouseup 1 ||
    fail "xdotool cannot drag by $3, $4"
  script+=$5
}

# wheel away|toward KEYS: one notch of the wheel, at the window's centre;
# the program gets KEYS.
declare -A wheel_buttons=([away]=4 [toward]=5)
wheel() {
  point_at_centre
  timeout 10 xdotool click "${wheel_buttons[$1]}" || fail "xdotool cannot turn the wheel"
  script+=$2
}

# click: the left button pressed and let go at the window's centre.
click() {
  point_at_centre
  timeout 10 xdotool click 1 || fail "xdotool cannot click"
}

point_at_centre() {
  local geometry width height
  geometry=$(window_geometry) || fail "the window has no geometry"
  read -r width height _ <<<"$geometry"
  timeout 10 xdotool mousemove --window "$window" $((width / 2)) $((height / 2)) ||
    fail "xdotool cannot move the pointer"
}

# replay on the keys so far, in a fresh copy of the prepared folder: its
# screen in $work/expected.png, its printer bytes in the copy's LPT1.PRN (as
# the program's own printer port writes them without /dev/lp0), its status
# and standard error in replay_status and $work/replay.err. A scenario whose
# printer takes nothing sets replay_printer to a device (/dev/full), which
# replay's printer port refuses as a printer file.
replay_printer=LPT1.PRN
replay_keys() {
  rm -rf "$work/replay"
  cp -r "$work/start" "$work/replay"
  # shellcheck disable=SC2086 # the tail is words
  (cd "$work/replay" && exec timeout 60 "$bin/replay" "$program" --keys "$script" \
    --png "$work/expected.png" --printer "$replay_printer" -- $tail) >/dev/null 2>"$work/replay.err"
  replay_status=$?
  [ "$replay_status" -le 1 ] || fail "replay failed on '$script': $(cat "$work/replay.err")"
}

# expect_screen WHAT [SECONDS]: the window shows within SECONDS (10) what
# replay draws for the keys so far.
expect_screen() {
  replay_keys
  expect_picture "$work/expected.png" "$1" "${2:-10}"
}

expect_same_file() {
  replay_keys
  poll 10 cmp -s "$work/window/$1" "$work/replay/$1" ||
    fail "$2: $1 is not what replay writes for '$script'"
  echo "$2: $1 as replay writes it, $(stat -c %s "$work/window/$1") bytes"
}

# screenshot NAME WHAT [KEY]: PrintScreen (or KEY, such as F12) saves NAME
# in the working folder, the screen of the keys so far as replay draws it,
# and says so on standard error.
saved=0
screenshot() {
  press "${3:-Print}"
  replay_keys
  poll 10 cmp -s "$work/window/$1" "$work/expected.png" ||
    fail "$2: $1 is not the PNG that replay draws for '$script'"
  saved=$((saved + 1))
  poll 10 saved_lines_are "$saved" ||
    fail "$2: standard error says '$(saved_lines)', wanted $saved lines 'saved ...'"
  [ "$(saved_lines | tail -n1)" = "saved $1" ] ||
    fail "$2: standard error says '$(saved_lines | tail -n1)', wanted 'saved $1'"
  echo "$2: $1 as replay draws it"
}
saved_lines() {
  grep -E '^saved .+\.png$' "$work/program.err"
}
saved_lines_are() {
  [ "$(saved_lines | wc -l)" -eq "$1" ]
}

# finish STATUS [STDERR-RE]: the program has ended with STATUS and its
# standard error, but for the lines of PrintScreen and others that only the
# window writes (program_notes), is one line matching STDERR-RE (or empty
# without it), as in replay's run of the same keys.
program_notes='^(saved|cannot save) '

finish() {
  replay_keys
  await_exit
  local said
  grep -Ev "$program_notes" "$work/program.err" >"$work/program.said"
  mv "$work/program.said" "$work/program.err"
  saved=0
  said=$(cat "$work/program.err")
  [ "$program_status" -eq "$1" ] || fail "$title ended with status $program_status, wanted $1: $said"
  [ "$replay_status" -eq "$1" ] || fail "replay of '$script' ended with status $replay_status, wanted $1"
  cmp -s "$work/program.err" "$work/replay.err" ||
    fail "standard error of $title differs from replay's: '$said', '$(cat "$work/replay.err")'"
  if [ $# -gt 1 ]; then
    [ "$(wc -l <"$work/program.err")" -eq 1 ] && grep -Eqx "$2" "$work/program.err" ||
      fail "standard error of $title is not one line matching '$2': '$said'"
  else
    [ -z "$said" ] || fail "$title wrote on standard error: $said"
  fi
  echo "$title ended with status $program_status${said:+ and \"$said\"}"
}
