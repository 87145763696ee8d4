# For the end-to-end scripts that test single faults: a fresh work directory
# removed at exit with every program still running, the shared helpers of
# e2e_common.sh, and the program's directories and icon. Source it after
# `set -euo pipefail`; call start_desktop before the program starts.

work=$(mktemp -d /tmp/deroziri-e2e.XXXXXX)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

data_dir=$work/data/deroziri
config_dir=$work/config/deroziri

# The icon window of a running program, if it shows.
icon_window() { xdotool search --onlyvisible --name '^Deroziri$' 2>/dev/null | head -n1; }
icon_shows() { [ -n "$(icon_window)" ]; }
# The first visible window whose name matches $1 (a regular expression; the
# titles' umlauts as ".", so any locale finds them).
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
# For wait_for, which must ask again each time: whether such a window shows.
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { [ -z "$(window_named "$1")" ]; }
list_title='^Deroziri - Ausf.*hrungsliste$'
entry_title='^Deroziri - neuen Eintrag hinzuf.*gen$'
list_shown() { [ -n "$(window_named "$list_title")" ]; }
entry_shown() { [ -n "$(window_named "$entry_title")" ]; }

# open_entry_dialog ICON: as a user goes, a double click on the icon opens the
# execution list, space on "Hinzufügen" (the first control that takes the
# focus) the entry dialog for a new entry. Sets $list and $dialog.
open_entry_dialog() {
  xdotool mousemove --window "$1" 18 18 click --repeat 2 --delay 80 1
  wait_for 10 list_shown || fail "the double click opened no execution list"
  list=$(window_named "$list_title")
  xdotool windowfocus --sync "$list" key space
  wait_for 10 entry_shown || fail "no entry dialog"
  dialog=$(window_named "$entry_title")
}

# start_deroziri NAME [CLOCK]: the program under libfaketime, its clock
# started at CLOCK (a FAKETIME value; Monday 21 December 2026, 10:00:00 and
# running on if not given), in the background ($pids); its output in
# $work/NAME.out. Needs $deroziri.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
start_deroziri() {
  [ -r "$faketime_lib" ] || fail "libfaketime missing (package faketime)"
  # ASan (sanitizer build) must not insist on coming first before libfaketime.
  env LD_PRELOAD="$faketime_lib" FAKETIME="${2:-@2026-12-21 10:00:00}" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}

# open_settings: as a user goes, a click on the icon $icon (its menu opens
# once the click is clearly no double click), then "Einstellung" ›
# "Allgemeines". Sets $dialog, $width and $height for click_at X Y, which
# clicks at a place given in the dialog's units; closed: the dialog is gone.
# "Einstellung" is the third item after "Verschieben" and "Schließen"; its
# first item "Allgemeines" opens the settings dialog.
# The menu and its popups are windows of the program beside the icon.
windows_at_least() { [ "$(xdotool search --onlyvisible --class deroziri 2>/dev/null | wc -l)" -ge "$1" ]; }
open_settings() {
  xdotool mousemove --window "$icon" 18 18 click 1
  wait_for 10 windows_at_least 2 || fail "the menu did not open"
  xdotool key Down Down Down Right
  wait_for 10 windows_at_least 3 || fail "\"Einstellung\" did not open"
  xdotool key Return
  find_dialog() { dialog=$(xdotool search --onlyvisible --name '^Deroziri - Einstellung$' 2>/dev/null | head -n1); [ -n "$dialog" ]; }
  wait_for 10 find_dialog || fail "the settings dialog did not open"
  # The dialog is 278 x 140 dialog units, the units of click_at.
  read -r width height < <(xdotool getwindowgeometry "$dialog" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
}
click_at() {
  xdotool mousemove --window "$dialog" $(($1 * width / 278)) $(($2 * height / 140)) click 1
  sleep 0.2
}
closed() { ! xdotool search --onlyvisible --name '^Deroziri - Einstellung$' >/dev/null 2>&1; }
