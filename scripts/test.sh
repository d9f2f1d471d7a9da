#!/usr/bin/env bash
# Installs what the project needs, builds everything under AddressSanitizer and UBSan,
# and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
