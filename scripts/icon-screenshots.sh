#!/usr/bin/env bash
# Screenshots of the running icon under Xvfb at three times of day, enlarged
# four times without smoothing, into docs/screenshot-HHMM.png.
#   scripts/icon-screenshots.sh [path-to-deroziri]   (default build/release/deroziri)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/deroziri}")
display=:${DEROZIRI_DISPLAY:-77}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for time in 08:05:30 13:47:12 22:20:48; do
  export XDG_DATA_HOME=$work/$time/data XDG_CONFIG_HOME=$work/$time/config
  mkdir -p "$XDG_CONFIG_HOME/deroziri"
  # A settings file (so no about dialog) that keeps the icon at (20, 20).
  printf '[Allgemeines]\r\nBenutzerXY=Ja\r\nX=20\r\nY=20\r\n' > "$XDG_CONFIG_HOME/deroziri/deroziri.INI"
  Xvfb "$display" -screen 0 200x120x24 > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display faketime -f "@1993-12-05 $time x0" "$program" > /dev/null 2>&1 &
  app=$!
  sleep 3
  DISPLAY=$display import -window root "$work/root.png"
  kill "$app" "$xvfb"
  wait "$app" "$xvfb" 2> /dev/null || true
  convert "$work/root.png" -crop 36x36+20+20 +repage -scale 400% "docs/screenshot-${time:0:2}${time:3:2}.png"
  echo "docs/screenshot-${time:0:2}${time:3:2}.png"
done
