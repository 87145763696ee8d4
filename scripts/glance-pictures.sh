#!/usr/bin/env bash
# The README's schedule at a glance: the sample schedule listed by
# `deroziri --liste` into docs/liste.txt, and the icon's tooltip under Xvfb,
# hovered with xdotool, into docs/tooltip.png. Both on Monday 21 December
# 2026, 11:47.
#   scripts/glance-pictures.sh [build directory]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
display=:${DEROZIRI_DISPLAY:-77}
at="2026-12-21 11:47:00"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_DATA_HOME/deroziri" "$XDG_CONFIG_HOME/deroziri"
# A settings file (so no about dialog) that keeps the icon at (20, 20).
printf '[Allgemeines]\r\nBenutzerXY=Ja\r\nX=20\r\nY=20\r\n' > "$XDG_CONFIG_HOME/deroziri/deroziri.INI"
faketime "$at" "$build/tools/sample_schedule" "$XDG_DATA_HOME/deroziri/deroziri.DAT"

faketime "$at" "$build/deroziri" --liste > docs/liste.txt
echo docs/liste.txt

Xvfb "$display" -screen 0 640x160x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display faketime "$at" "$build/deroziri" > /dev/null 2>&1 &
pids+=($!)
sleep 3
DISPLAY=$display xdotool mousemove 38 38
sleep 2
DISPLAY=$display import -window root "$work/root.png"
# The bare X root is black: a desktop colour behind the icon and the tooltip.
convert "$work/root.png" -fill "#3a6ea5" -draw "color 0,0 floodfill" -crop 360x112+8+8 +repage \
  docs/tooltip.png
echo docs/tooltip.png
