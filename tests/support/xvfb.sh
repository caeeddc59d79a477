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

# start_xvfb_in FOLDER: starts the server, its log in FOLDER/xvfb.log; sets
# xvfb_pid and xvfb_display (":N"). Status 1 when no server came up.
start_xvfb_in() {
  local folder=$1
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    : >"$folder/display"
    Xvfb ":$((100 + RANDOM % 900))" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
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
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  done
  xvfb_pid=
  return 1
}
