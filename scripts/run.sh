#!/usr/bin/env bash
# Installs what is missing, builds, and starts deroziri on the desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target deroziri
exec build/release/deroziri
