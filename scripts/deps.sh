#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Quick when everything is there already: apt-get runs only for what is missing.
set -euo pipefail

# Everything scripts/run.sh and scripts/test.sh call, down to git (the format
# check lists the sources with it), procps (pgrep) and python3 (the include
# check): a minimal Debian 12 has none of it.
packages=(
  git procps cmake ninja-build g++ pkg-config clang-format python3
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth faketime x11-utils xdotool imagemagick fonts-dejavu-core desktop-file-utils
  libxcb1-dev libxcb-shm0-dev twm xfonts-base openbox x11-session-utils x11-xserver-utils weston xwayland
  qt6-translations-l10n xclip python3-icalendar tzdata
  dbus dbus-bin dbus-daemon at-spi2-core python3-pyatspi python3-dbusmock python3-dbus dunst lxqt-panel
  appstream man-db groff-base
  khal vdirsyncer radicale
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
