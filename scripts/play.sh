#!/usr/bin/env bash
# Installs what the project needs, builds the game and plays it: in a window where there is
# a display, as a headless demo run where there is none. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/pluxo "$@"
else
  exec ./build/release/app/pluxo --headless --frames 600 "$@"
fi
