#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks and checks every target they record (see
# bench/support/target.hpp and scripts/check_bench_targets.py): prints each target's figure, its
# limit and pass or miss, and exits non-zero when a target is missed or a benchmark program
# fails. Not part of CI (shared machines are noisy); run it before saying a speed target holds.
#
#   scripts/bench.sh            every benchmark program
#   scripts/bench.sh physics    only the programs whose name contains the pattern
set -euo pipefail
cd "$(dirname "$0")/.."
pattern="${1:-}"

cmake --preset release >/dev/null
cmake --build --preset release -j "${PLUXO_BENCH_JOBS:-$(nproc)}" >/dev/null

results=build/release/bench-results
rm -rf "$results"
mkdir -p "$results"
failed=0
for program in build/release/bench/bench_*; do
  name=$(basename "$program")
  [[ -n "$pattern" && "$name" != *"$pattern"* ]] && continue
  echo "running $name" >&2
  if ! "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json >"$results/$name.txt" 2>&1; then
    echo "$name: failed to run (see $results/$name.txt)" >&2
    failed=1
    rm -f "$results/$name.json"
  fi
done

shopt -s nullglob
files=("$results"/*.json)
if ((${#files[@]} == 0)); then
  echo "no benchmark results" >&2
  exit 1
fi
python3 scripts/check_bench_targets.py "${files[@]}" || failed=1
exit "$failed"
