#!/bin/sh
# Regenerates every piece template under assets/ from its parameter file in tools/pieces/.
# With --check, changes nothing and fails when a template differs from what its parameters give.
# Usage: tools/regenerate_pieces.sh [--check] [path/to/pluxo-tool]
set -eu
cd "$(dirname "$0")/.."
check=""
if [ "${1:-}" = "--check" ]; then check="--check"; shift; fi
tool="${1:-build/debug/app/pluxo-tool}"
find tools/pieces -name '*.json' | sort | xargs "$tool" author-piece --assets assets $check
