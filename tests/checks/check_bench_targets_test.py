#!/usr/bin/env python3
"""The benchmark target check run on small result files: each case gives counters and a verdict."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent.parent / "scripts" / "check_bench_targets.py"

# (name, counters of one benchmark, whether every target holds, result words expected in order)
CASES = [
    ("AtMostHolds", {"ratio": 1.05, "ratio.max": 1.1}, True, ["pass"]),
    ("AtMostHoldsAtTheLimit", {"allocs": 0, "allocs.max": 0}, True, ["pass"]),
    ("AtMostMissed", {"ratio": 1.2, "ratio.max": 1.1}, False, ["miss"]),
    ("AtLeastHolds", {"speedup": 12, "speedup.min": 10}, True, ["pass"]),
    ("AtLeastMissed", {"speedup": 8.5, "speedup.min": 10}, False, ["miss"]),
    ("FigureMissing", {"ratio.max": 1.1}, False, ["miss"]),
    ("CountersWithoutLimitsAreNoTargets", {"ours_us": 400, "bare_us": 380}, True, []),
    ("OneMissAmongPasses", {"a": 1, "a.max": 2, "b": 3, "b.max": 2, "c": 5, "c.min": 4}, False, ["pass", "miss", "pass"]),
]


def run_check(documents):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for i, document in enumerate(documents):
            path = Path(folder) / f"bench_{i}.json"
            path.write_text(document if isinstance(document, str) else json.dumps(document))
            paths.append(str(path))
        result = subprocess.run([sys.executable, str(CHECK), *paths], capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()[1:]  # below the header


class BenchTargetCheck(unittest.TestCase):
    def test_cases(self):
        for name, counters, holds, results in CASES:
            with self.subTest(name):
                code, rows = run_check([{"benchmarks": [{"name": "BM_Case", **counters}]}])
                self.assertEqual(code, 0 if holds else 1, rows)
                self.assertEqual([row.split()[-1] for row in rows], results, rows)

    def test_rows_name_the_program_benchmark_figure_and_limit(self):
        code, rows = run_check([{"benchmarks": [{"name": "BM_Step/1000", "ratio": 1.0523, "ratio.max": 1.1}]}])
        self.assertEqual(code, 0)
        self.assertEqual(rows[0].split(), ["bench_0", "BM_Step/1000", "ratio", "1.052", "<=", "1.1", "pass"])

    def test_unreadable_results_fail_the_check(self):
        code, rows = run_check(["{ not json", {"benchmarks": [{"name": "BM_Ok", "a": 1, "a.max": 2}]}])
        self.assertEqual(code, 1)
        self.assertEqual([row.split()[-1] for row in rows], ["pass"])


if __name__ == "__main__":
    unittest.main()
