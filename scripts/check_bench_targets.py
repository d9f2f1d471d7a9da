#!/usr/bin/env python3
"""Reads Google Benchmark JSON results and checks the targets the benchmarks recorded.

A target is a counter NAME with its limit beside it as NAME.max (the figure may not exceed it)
or NAME.min (the figure must reach it); bench/support/target.hpp records them.

Usage: scripts/check_bench_targets.py RESULTS.json...
Prints one line per target: program, benchmark, target, figure, limit and pass or miss.
Exits 1 when a target is missed or a file holds no readable results.
"""

import json
import sys
from pathlib import Path

BOUNDS = {".max": ("<=", lambda figure, limit: figure <= limit), ".min": (">=", lambda figure, limit: figure >= limit)}


def targets(results):
    """(benchmark, target, figure, sign, limit, held) for every target in one results document."""
    for bench in results.get("benchmarks", []):
        for key, limit in bench.items():
            for suffix, (sign, holds) in BOUNDS.items():
                if not key.endswith(suffix):
                    continue
                name = key[: -len(suffix)]
                figure = bench.get(name)
                held = isinstance(figure, (int, float)) and holds(figure, limit)
                yield bench.get("name", "?"), name, figure, sign, limit, held


def number(value):
    return f"{value:.4g}" if isinstance(value, (int, float)) else "none"


def main(paths):
    failed = False
    rows = []
    for path in map(Path, paths):
        try:
            results = json.loads(path.read_text())
        except (OSError, ValueError) as error:
            print(f"{path}: cannot read the results ({error})", file=sys.stderr)
            failed = True
            continue
        for bench, name, figure, sign, limit, held in targets(results):
            rows.append((path.stem, bench, name, number(figure), sign, number(limit), "pass" if held else "miss"))
            failed |= not held
    print(f"{'program':<20} {'benchmark':<44} {'target':<22} {'figure':>10}    {'limit':<10} result")
    for program, bench, name, figure, sign, limit, result in rows:
        print(f"{program:<20} {bench:<44} {name:<22} {figure:>10} {sign} {limit:<10} {result}")
    misses = sum(row[-1] == "miss" for row in rows)
    print(f"{misses} of {len(rows)} targets missed" if misses else f"all {len(rows)} targets held", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
