#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks and checks every target they record: a
# benchmark counter with its limit beside it as "<name>.max" or "<name>.min" (see
# bench/support/target.hpp). Prints each target's figure, its limit and pass or miss, and exits
# non-zero when a target is missed or a benchmark program fails. Not part of CI (shared machines
# are noisy); run it before saying a speed target holds.
#
#   scripts/bench.sh            every benchmark program
#   scripts/bench.sh physics    only the programs whose name matches the pattern
set -euo pipefail
cd "$(dirname "$0")/.."
pattern="${1:-}"
jobs="${PLUXO_BENCH_JOBS:-$(nproc)}"

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null

results=build/release/bench-results
mkdir -p "$results"
targets=$(mktemp)
trap 'rm -f "$targets"' EXIT
failed=0

for program in build/release/bench/bench_*; do
  name=$(basename "$program")
  [[ -n "$pattern" && "$name" != *"$pattern"* ]] && continue
  echo "running $name" >&2
  if ! "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json >"$results/$name.txt" 2>&1; then
    echo "$name: failed to run (see $results/$name.txt)" >&2
    failed=1
    continue
  fi
  jq -r --arg program "$name" '
    .benchmarks[] | . as $b | keys_unsorted[] | select(test("\\.(max|min)$")) as $key
    | ($key | sub("\\.(max|min)$"; "")) as $figure
    | ($key | endswith(".max")) as $atMost
    | [$program, $b.name, $figure, ($b[$figure] // "none"), (if $atMost then "<=" else ">=" end), $b[$key],
       (if ($b[$figure] | type) != "number" then "miss"
        elif $atMost then (if $b[$figure] <= $b[$key] then "pass" else "miss" end)
        else (if $b[$figure] >= $b[$key] then "pass" else "miss" end) end)]
    | @tsv' "$results/$name.json" >>"$targets"
done

misses=0
printf '%-20s %-44s %-22s %12s %-2s %-10s %s\n' program benchmark target figure "" limit result
while IFS=$'\t' read -r program bench target figure op limit result; do
  [[ "$figure" =~ ^-?[0-9.eE+-]+$ ]] && figure=$(printf '%.4g' "$figure")
  printf '%-20s %-44s %-22s %12s %-2s %-10s %s\n' "$program" "$bench" "$target" "$figure" "$op" "$(printf '%.4g' "$limit")" "$result"
  [[ "$result" == miss ]] && misses=$((misses + 1))
done <"$targets"

if ((misses > 0 || failed)); then
  echo "$misses target(s) missed$( ((failed)) && echo ', and a benchmark failed to run')" >&2
  exit 1
fi
echo "all targets held" >&2
