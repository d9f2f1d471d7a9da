#!/usr/bin/env bash
# Tests the web build in headless Chromium against the native release game: builds both
# (each step is skipped when up to date), installs the browser and the Node driver, checks the
# driver's own parts, then plays the page. Prints a summary and writes it to
# build/web/test-report.json.
#
# Settings: PLUXO_CHROMIUM (the browser, else chromium on PATH), PLUXO_WEB_TEST_PORT (the fixed
# 127.0.0.1 port the page is served on, 8737 by default), PLUXO_WEB_DEPS_DIR (see deps.sh).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo"
driver=scripts/web/test
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

bash scripts/install-deps.sh scripts/web/packages.txt

# The driver's packages, exactly as locked; puppeteer-core drives the system Chromium.
if [ ! -f "$driver/node_modules/.package-lock.json" ] ||
   [ "$driver/package-lock.json" -nt "$driver/node_modules/.package-lock.json" ]; then
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

if [ ! -f scripts/web/build.sh ]; then
  echo "web test: scripts/web/build.sh is missing; nothing to test" >&2
  exit 1
fi
bash scripts/web/build.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pluxo

node --test "$driver"/*.test.mjs
node "$driver/web_test.mjs" --web build/web --native build/release/app/pluxo --work build/web-test
