#!/usr/bin/env bash
# End to end: the very first start under openbox. Without a settings file the
# about box greets the user; answered with Return, the clock must show wholly
# on the screen, at the place the desktop keeps icons, and stay there. Three
# starts on 640 x 480 and three on 800 x 600, each its own first one.
# usage: firststart_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs openbox xdotool xwininfo

for size in 640x480 800x600; do
  start_desktop "$size"
  start_wm openbox
  # Where the desktop keeps icons: 8 pixels from the left and the bottom.
  place="8 $((${size#*x} - 44))"
  at_icon_place() { [ "$(geometry "$1")" = "$place 36 36" ]; }

  for run in 1 2 3; do
    rm -f "$ini"
    "$deroziri" >"$work/start-$run.out" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 10 window_shown 'ber Deroziri' || fail "$size, start $run: no about box"
    about=$(window_named 'ber Deroziri')
    xdotool windowfocus --sync "$about" key Return
    wait_for 10 icon_shows || fail "$size, start $run: no clock after the about box"
    icon=$(icon_window)
    wait_for 5 at_icon_place "$icon" ||
      fail "$size, start $run: the clock shows at $(geometry "$(frame_of "$icon")"), not at $place"
    # It stays: the window manager has done its work by now.
    sleep 1
    whole_on_screen "$icon" || fail "$size, start $run: the clock went to $(geometry "$(frame_of "$icon")")"
    at_icon_place "$icon" || fail "$size, start $run: the clock moved to $(geometry "$icon")"
    end_deroziri "$app_pid" "$size, start $run"
    pids=("$wm_pid")
  done
  stop_wm
  kill -TERM "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
echo "PASS"
