#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, pluxo.js, pluxo.wasm and pluxo.data
# (the packed assets). Builds the web libraries first (scripts/web/deps.sh, which skips what is
# built already), then configures build/web-cmake/ with emcmake. Safe to run again.
# Environment: PLUXO_WEB_DEPS_DIR (default build/web-deps), PLUXO_WEB_BUILD_TYPE (default Release).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export PLUXO_WEB_DEPS_DIR=${PLUXO_WEB_DEPS_DIR:-$repo/build/web-deps}
build_type=${PLUXO_WEB_BUILD_TYPE:-Release}
cmake_dir=$repo/build/web-cmake
out=$repo/build/web

if [ -f "$repo/scripts/web/deps.sh" ]; then
  bash "$repo/scripts/web/deps.sh"
elif [ ! -f "$PLUXO_WEB_DEPS_DIR/prefix/READY" ]; then
  echo "web build: no web dependencies in $PLUXO_WEB_DEPS_DIR" >&2
  exit 1
fi

emcmake cmake -S "$repo" -B "$cmake_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DPLUXO_WEB_DEPS_DIR="$PLUXO_WEB_DEPS_DIR"
cmake --build "$cmake_dir" --target pluxo -j "$(nproc)"

mkdir -p "$out"
cp "$cmake_dir/app/pluxo.html" "$out/index.html"
for f in pluxo.js pluxo.wasm pluxo.data; do cp "$cmake_dir/app/$f" "$out/$f"; done
echo "web build: $out ($(du -ch "$out"/pluxo.* | tail -1 | cut -f1))"
