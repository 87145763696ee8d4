#!/usr/bin/env bash
# Screenshots of the settings dialog and of the colour dialog (background
# command, with the desktop colour 0 128 128 from WIN.INI as the first custom
# colour), opened from the icon's menu of the running program under Xvfb,
# into docs/settings-dialog.png and docs/color-dialog.png; then the window of
# skipped runs after a start five hours after three hourly entries began,
# into docs/missed-runs.png.
#   scripts/dialog-screenshots.sh [path-to-deroziri [path-to-e2e_entries]]
#   (default build/release/deroziri and build/release/tests/e2e/e2e_entries)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/deroziri}")
entries=$(realpath "${2:-build/release/tests/e2e/e2e_entries}")
display=:${DEROZIRI_DISPLAY:-78}
work=$(mktemp -d)
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config DISPLAY=$display
unset QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME/deroziri"
printf '[Allgemeines]\r\nProtokoll=Nein\r\n' >"$XDG_CONFIG_HOME/deroziri/deroziri.INI"
printf '[colors]\r\nBackground=0 128 128\r\n' >"$XDG_CONFIG_HOME/deroziri/WIN.INI"

Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$wm" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
# A window manager, so that the pictures show the dialogs' title bars.
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
# libfaketime preloaded, not the faketime launcher: $app is the program
# itself, so that it can be ended for the next start.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
LD_PRELOAD=$faketime_lib FAKETIME="@1993-12-05 08:05:30" "$program" >/dev/null 2>&1 &
app=$!
sleep 3
icon=$(xdotool search --onlyvisible --name '^Deroziri$' | head -n1)

# shot KEYS... FILE: opens a command of the menu with the keys, takes the
# dialog that opened, closes it with Escape.
shot() {
  local file=${*: -1}
  xdotool mousemove --window "$icon" 18 18 click 1
  sleep 0.8
  xdotool key "${@:1:$#-1}"
  sleep 1.5
  local dialog
  dialog=$(xdotool search --onlyvisible --name . | grep -vx "$icon" | tail -n1) ||
    { echo "no dialog opened for $file" >&2; exit 1; }
  import -frame -window "$dialog" "$file"
  xdotool key Escape
  sleep 0.5
  echo "$file"
}

shot Down Down Down Right Return docs/settings-dialog.png
# "Farben" follows "Allgemeines"; "Hintergrund" is its fourth item.
shot Down Down Down Right Down Right Down Down Down Return docs/color-dialog.png

# The window of skipped runs opens by itself at the start.
kill "$app"
wait "$app" 2>/dev/null || true
LD_PRELOAD=$faketime_lib FAKETIME="@2026-12-21 04:00:00" "$entries" missed "$XDG_DATA_HOME/deroziri/deroziri.DAT" true \
  2026 12 21 5 0
LD_PRELOAD=$faketime_lib FAKETIME="@2026-12-21 10:00:30" "$program" >/dev/null 2>&1 &
app=$!
missed=""
for _ in $(seq 50); do
  missed=$(xdotool search --onlyvisible --name '^Deroziri - Verpasste' 2>/dev/null | head -n1) || true
  [ -n "$missed" ] && break
  sleep 0.2
done
[ -n "$missed" ] || { echo "no window of skipped runs" >&2; exit 1; }
sleep 0.5
import -frame -window "$missed" docs/missed-runs.png
echo docs/missed-runs.png
