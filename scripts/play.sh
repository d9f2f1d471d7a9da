#!/usr/bin/env bash
# Installs what the project needs, builds the game and plays it: in a window where there is
# a display; where there is none, the built-in player plays levels 0-2 headless and prints one
# line per attempt and a total. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/pluxo "$@"
else
  exec ./build/release/app/pluxo --headless --autoplay --levels 0-2 "$@"
fi
