#!/usr/bin/env bash
# End to end: hostile things in every file's place at once (data file, log,
# settings file, WIN.INI, lock file): a FIFO, a directory, links to /dev/zero
# and /dev/urandom, random bytes, 200 MB, a 50 MB line, 500,000 keys. Each
# time the program shows its icon (at once, with no box), leaves the things
# as they were, removes the temporary files of cut-short saves, and ends on
# SIGTERM. Prints the time from start to icon.
# usage: hostile_e2e_test.sh <deroziri>
set -euo pipefail
deroziri=$1
source "$(dirname "$0")/lib.sh"
start_desktop

places=("$data" "$log" "$data_dir/deroziri.lock" "$ini" "$config_dir/WIN.INI")

awk 'BEGIN { print "[Allgemeines]"; for (i = 0; i < 500000; i++) print "K" i "=1"; print "X=7" }' \
  >"$work/manykeys"
{ printf '[Allgemeines]\nX='; head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' 7; echo; } \
  >"$work/hugeline"
head -c 65536 /dev/urandom >"$work/random"
truncate -s 200M "$work/sparse"

make_hostile() {
  case $1 in
    fifo) mkfifo "$2" ;;
    directory) mkdir "$2" ;;
    dev-zero) ln -s /dev/zero "$2" ;;
    dev-urandom) ln -s /dev/urandom "$2" ;;
    *) ln "$work/$1" "$2" ;;  # one file, linked into every place
  esac
}
identity() { stat -c '%F %i %s %Y' "$1" 2>/dev/null || echo missing; }
now_ms() { date +%s%3N; }

for kind in fifo directory dev-zero dev-urandom random sparse hugeline manykeys; do
  before=()
  for place in "${places[@]}"; do
    rm -rf "$place"
    make_hostile "$kind" "$place"
    before+=("$(identity "$place")")
  done
  # What saves killed halfway leave behind; the start removes it.
  touch "$data.~k1ll3d" "$ini.~k1ll3d"

  begin=$(now_ms)
  "$deroziri" >"$work/$kind.out" 2>&1 &
  pid=$!
  pids=("$pid")
  wait_for 5 icon_shows || fail "$kind: no icon within 5 s"
  echo "$kind: icon after $(($(now_ms) - begin)) ms"
  sleep 0.2
  windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  [ "$windows" -eq 1 ] || fail "$kind: $windows windows show (a box?)"
  for f in "$data.~k1ll3d" "$ini.~k1ll3d"; do
    [ ! -e "$f" ] || fail "$kind: $f was not removed"
  done
  end_deroziri "$pid" "$kind"
  pids=()
  for i in "${!places[@]}"; do
    [ "$(identity "${places[$i]}")" = "${before[$i]}" ] || fail "$kind: ${places[$i]} was changed"
  done
done
echo PASS
