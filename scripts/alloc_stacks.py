#!/usr/bin/env python3
"""Names the call stacks of the heap allocations a benchmark traced, most frequent first.

A benchmark built from bench/ writes the stack of every allocation it traces to the file that
PLUXO_ALLOC_TRACE names (bench/support/alloc_counter.hpp), one stack per allocation, each frame's
stacks followed by a line "==KIND" (bench/game.cpp marks STEADY, FILL and OTHER frames). Build
with -g for file and line names.

Usage: scripts/alloc_stacks.py TRACE [KIND] [DEPTH]
  KIND   the frames to look at (STEADY by default)
  DEPTH  frames of each stack shown, from the first one outside the standard library (6)
"""

import collections
import re
import subprocess
import sys

FRAME = re.compile(r"(.*?)\((.*?)\)\[(0x[0-9a-f]+)\]")
LIBRARY = re.compile(r"operator new|_Znwm|^std::|__gnu_cxx|TraceOne")


def read_stacks(path):
    """(kind, [(binary, offset or None, symbol)]) for every traced allocation."""
    stacks, current, unmarked = [], [], []
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if line == "--":
            unmarked.append(current)
            current = []
        elif line.startswith("=="):
            stacks.extend((line[2:], stack) for stack in unmarked)
            unmarked = []
        elif match := FRAME.match(line):
            binary, symbol, _ = match.groups()
            offset = symbol[1:] if symbol.startswith("+0x") else None
            current.append((binary, offset, symbol))
    return stacks


def name_frames(stacks):
    """Each (binary, offset) as "function@file:line", inlined callers after it."""
    names = {}
    wanted = collections.defaultdict(set)
    for _, stack in stacks:
        for binary, offset, _ in stack:
            if offset:
                wanted[binary].add(offset)
    for binary, offsets in wanted.items():
        for offset in sorted(offsets):
            lines = subprocess.run(["addr2line", "-f", "-C", "-i", "-e", binary, offset], capture_output=True,
                                   text=True).stdout.splitlines()
            pairs = zip(lines[0::2], lines[1::2])
            names[(binary, offset)] = " <- ".join(f"{f.split('(')[0][:80]}@{where.split('/')[-1]}"
                                                  for f, where in pairs)
    return names


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    kind = argv[2] if len(argv) > 2 else "STEADY"
    depth = int(argv[3]) if len(argv) > 3 else 6
    stacks = [(k, s) for k, s in read_stacks(argv[1]) if k == kind]
    names = name_frames(stacks)
    counts = collections.Counter()
    for _, stack in stacks:
        shown = []
        for binary, offset, symbol in stack[1:]:
            name = names.get((binary, offset), symbol) if offset else symbol
            if not shown and LIBRARY.search(name.split(" <- ")[0]):
                continue
            shown.append(name)
            if len(shown) == depth:
                break
        counts["\n    ".join(shown)] += 1
    print(f"{sum(counts.values())} allocations in {kind} frames")
    for stack, count in counts.most_common(40):
        print(f"{count}\n    {stack}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
