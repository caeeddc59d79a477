# shellcheck shell=bash disable=SC2034 # xvfb_display goes to the script that sources this
# A private X server of a common desktop's size (1920 x 1080), sourced by the
# window tests and the window benchmarks.
#
# Left to choose a free display itself (-displayfd alone), Xvfb races with
# the servers that tests running beside this one start and end meanwhile:
# two can settle on one number, and the later one then listens on no socket,
# so that its clients find no display or another test's. The number is
# therefore drawn at random from 100 to 999, and drawn again when that one is
# taken; Xvfb still writes it on the descriptor once it accepts clients.
#
# An X server resets itself when its last client goes: it drops every
# resource and listens afresh. A test runs one program at a time and no
# window manager, so each program that ends is the last client, and the next
# one, started at once, could meet the server in the middle of its reset and
# find no display, or wait on a connection never answered. A desktop always
# keeps other clients; the private server is told not to reset (-noreset).

# start_xvfb_in FOLDER: starts the server, its log in FOLDER/xvfb.log; sets
# xvfb_pid and xvfb_display (":N"). Status 1 when no server came up.
start_xvfb_in() {
  local folder=$1
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    : >"$folder/display"
    Xvfb ":$((100 + RANDOM % 900))" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
      3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      if [ -s "$folder/display" ]; then
        xvfb_display=":$(head -n1 "$folder/display")"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break # the number was taken
      sleep 0.1
    done
    end_xvfb
  done
  xvfb_pid=
  return 1
}

# end_xvfb: ends the server, within 5 s however it fares (a server that does
# not answer SIGTERM gets SIGKILL).
end_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
