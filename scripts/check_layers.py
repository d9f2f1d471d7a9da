#!/usr/bin/env python3
"""Fails when a source file under src/ includes across a forbidden boundary.

Rules:
  - src/engine never includes game/ or app/; src/game never includes app/.
  - Engine folders follow ENGINE_ORDER: a folder includes only folders of its own rank or below.
  - game/shared is below every other game folder.
  - Within the engine and within the game, no folders include each other, directly or round a
    longer cycle.

Usage: scripts/check_layers.py [ROOT]   (ROOT is the project root; the default is this script's)
Prints one line per broken rule, "path:line: rule", and exits 1 when there is one.
"""

import re
import sys
from pathlib import Path

# Lowest first; folders in one entry share a rank.
ENGINE_ORDER = [
    ["math"],
    ["core"],
    ["scene", "tasks"],
    ["assets", "prefs", "pool", "input", "platform"],
    ["physics", "tween", "anim"],
    ["render"],
    ["ui"],
    ["runtime"],
]

GAME_BASE = "shared"

# GameController::Instance is reached from every game folder, so its header is a leaf: it may
# include only the engine and game/shared. Including it does not make a folder cycle.
GAME_HUB_HEADERS = {"game/game_flow/game_controller.hpp"}

SOURCE_SUFFIXES = {".cpp", ".cc", ".hpp", ".h", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
LIBRARIES = ("engine", "game", "app")

ENGINE_RANK = {folder: rank for rank, folders in enumerate(ENGINE_ORDER) for folder in folders}
ORDER_TEXT = " -> ".join(", ".join(folders) for folders in ENGINE_ORDER)


class Include:
    def __init__(self, source, line, text, target):
        self.source = source  # path of the including file, relative to the root
        self.line = line
        self.text = text  # the include text as written
        self.target = target  # "library/folder/...", or None when outside our sources

    def where(self):
        return f"{self.source}:{self.line}"


def library_and_folder(path):
    """('engine', 'scene') for 'engine/scene/scene.hpp'; folder is '' for a file at a library's top."""
    parts = path.split("/")
    if parts[0] not in LIBRARIES:
        return None, None
    return parts[0], parts[1] if len(parts) > 2 else ""


def resolve(root, source, text):
    """The included file as 'library/...', or None for a system or third-party header."""
    if text.split("/")[0] in LIBRARIES:
        return text
    local = (root / source).parent / text
    if local.is_file():
        for base in (root / "src", root):
            try:
                rel = local.resolve().relative_to(base.resolve()).as_posix()
            except ValueError:
                continue
            if rel.split("/")[0] in LIBRARIES:
                return rel
    return None


def scan(root):
    includes = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        source = path.relative_to(root).as_posix()
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                text = match.group(1)
                includes.append(Include(source, number, text, resolve(root, source, text)))
    return includes


def cycle_path(edges, start, goal):
    """Folders from start to goal following edges (breadth first), or None."""
    previous = {start: None}
    queue = [start]
    for folder in queue:
        if folder == goal:
            path = []
            while folder is not None:
                path.append(folder)
                folder = previous[folder]
            return path[::-1]
        for nxt in sorted(edges.get(folder, {})):
            if nxt not in previous:
                previous[nxt] = folder
                queue.append(nxt)
    return None


def check(root):
    problems = []
    unplaced = {}
    edges = {"engine": {}, "game": {}}  # library -> from folder -> to folder -> first Include

    for inc in scan(root):
        if inc.target is None:
            continue
        from_lib, from_folder = library_and_folder(inc.source[len("src/"):])
        to_lib, to_folder = library_and_folder(inc.target)
        if from_lib is None:
            continue
        quoted = f'"{inc.text}"'
        if from_lib == "engine" and to_lib in ("game", "app"):
            problems.append(f"{inc.where()}: includes {quoted}: the engine never includes the {to_lib}")
            continue
        if from_lib == "game" and to_lib == "app":
            problems.append(f"{inc.where()}: includes {quoted}: the game never includes the app")
            continue
        if from_lib == "game" and inc.source[len("src/"):] in GAME_HUB_HEADERS:
            if not (to_lib == "engine" or (to_lib == "game" and to_folder == GAME_BASE)):
                problems.append(
                    f"{inc.where()}: includes {quoted}: every game folder includes this header, so it "
                    f"includes only engine/ and game/{GAME_BASE}/")
            continue
        if from_lib != to_lib or from_folder == to_folder:
            continue
        if from_lib == "engine":
            unknown = [f for f in (from_folder, to_folder) if f not in ENGINE_RANK]
            if unknown:
                for folder in unknown:
                    unplaced.setdefault(folder, inc)
                continue
            if ENGINE_RANK[to_folder] > ENGINE_RANK[from_folder]:
                problems.append(
                    f"{inc.where()}: includes {quoted}: engine/{from_folder} is below engine/{to_folder} "
                    f"in the order {ORDER_TEXT}")
                continue
        if from_lib == "game":
            if inc.target in GAME_HUB_HEADERS:
                continue
            if from_folder == GAME_BASE:
                problems.append(
                    f"{inc.where()}: includes {quoted}: game/{GAME_BASE} is below every other game folder")
                continue
        edges[from_lib].setdefault(from_folder, {}).setdefault(to_folder, inc)

    for folder, inc in sorted(unplaced.items()):
        problems.append(
            f"{inc.where()}: includes \"{inc.text}\": engine/{folder or '(top)'} has no place in the "
            f"engine order; add it to ENGINE_ORDER in scripts/check_layers.py")

    for lib, lib_edges in edges.items():
        for from_folder in sorted(lib_edges):
            for to_folder, inc in sorted(lib_edges[from_folder].items()):
                back = cycle_path(lib_edges, to_folder, from_folder)
                if back is None:
                    continue
                hops = [f"{a} -> {b} ({lib_edges[a][b].where()})" for a, b in zip(back, back[1:])]
                if len(back) == 2:
                    rule = f"{lib}/{from_folder} and {lib}/{to_folder} include each other"
                else:
                    rule = f"{lib}/{from_folder} is part of a cycle of folders"
                problems.append(f"{inc.where()}: includes \"{inc.text}\": {rule}; back: " + ", ".join(hops))
    return problems


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    if not (root / "src").is_dir():
        print(f"check_layers: {root} has no src/ folder", file=sys.stderr)
        return 2
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) cross a layer boundary", file=sys.stderr)
        return 1
    print("check_layers: every include keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
