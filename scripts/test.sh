#!/usr/bin/env bash
# Installs what the project needs, builds everything under AddressSanitizer and UBSan,
# and runs the whole test suite; then builds the game for the browser and tests it in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"

# The web build is part of the suite: a missing web script is a failure, never a skip.
for script in scripts/web/build.sh scripts/web/test.sh; do
  [ -f "$script" ] || { echo "test: $script is missing, so the web build cannot be tested" >&2; exit 1; }
done
bash scripts/web/build.sh
bash scripts/web/test.sh
