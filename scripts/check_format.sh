#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what .clang-format gives.
# Usage: scripts/check_format.sh [path/to/clang-format]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${1:-clang-format}"
if ! command -v "$clang_format" > /dev/null; then
  echo "check_format: $clang_format not found (scripts/packages.txt installs clang-format)" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "check_format: $(pwd) is not a git checkout, so there is no list of tracked sources" >&2
  exit 1
fi
# Tracked files that still exist (a deletion not yet committed is not a formatting fault).
mapfile -d '' sources < <(git ls-files -z -- '*.cpp' '*.cc' '*.hpp' '*.h')
present=()
for f in "${sources[@]}"; do [ -f "$f" ] && present+=("$f"); done
if [ ${#present[@]} -eq 0 ]; then
  echo "check_format: no tracked C++ sources found" >&2
  exit 1
fi
if ! "$clang_format" --dry-run --Werror "${present[@]}"; then
  echo "check_format: the files above are not formatted; run: clang-format -i FILE" >&2
  exit 1
fi
echo "check_format: ${#present[@]} files formatted"
