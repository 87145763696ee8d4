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
