#!/usr/bin/env python3
"""The layer check run on small trees: each case writes a few files and expects a verdict."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent.parent.parent / "scripts" / "check_layers.py"

# Files every tree starts with: a legal engine and game.
BASE = {
    "src/engine/math/vector.hpp": "#pragma once\n",
    "src/engine/core/log.hpp": '#pragma once\n#include "engine/math/vector.hpp"\n',
    "src/engine/scene/scene.hpp": '#pragma once\n#include <vector>\n#include "engine/core/log.hpp"\n',
    "src/engine/tasks/frame_task.hpp": '#pragma once\n#include "engine/core/log.hpp"\n',
    "src/engine/render/camera.hpp": '#pragma once\n#include "engine/scene/scene.hpp"\n',
    "src/engine/runtime/attach.cpp": '#include "engine/render/camera.hpp"\n#include "engine/ui/canvas.hpp"\n',
    "src/engine/ui/canvas.hpp": '#pragma once\n#include "engine/render/camera.hpp"\n',
    "src/game/shared/state.hpp": '#pragma once\n#include "engine/scene/scene.hpp"\n',
    "src/game/level/level.hpp": '#pragma once\n#include "game/shared/state.hpp"\n',
    "src/game/economy/wallet.cpp": '#include "game/level/level.hpp"\n',
    "src/game/game_flow/game_controller.hpp": '#pragma once\n#include "game/shared/state.hpp"\n',
    "src/game/game_flow/game_controller.cpp": '#include "game/game_flow/game_controller.hpp"\n'
                                              '#include "game/economy/wallet.hpp"\n',
    "src/game/economy/wallet.hpp": "#pragma once\n",
    "app/main.cpp": '#include "game/game_flow/game_controller.hpp"\n',
}

# (name, files added to or replacing BASE, lines the check must print; none means the tree passes)
CASES = [
    ("LegalTreePasses", {}, []),
    ("EngineIncludesGame", {"src/engine/core/log.cpp": '#include "engine/core/log.hpp"\n#include "game/level/level.hpp"\n'},
     ['src/engine/core/log.cpp:2: includes "game/level/level.hpp": the engine never includes the game']),
    ("EngineIncludesAppWithAngles", {"src/engine/ui/canvas.cpp": "#include <app/flags.hpp>\n"},
     ['src/engine/ui/canvas.cpp:1: includes "app/flags.hpp": the engine never includes the app']),
    ("GameIncludesApp", {"src/game/level/level.cpp": '  #  include "app/main.hpp"\n'},
     ['src/game/level/level.cpp:1: includes "app/main.hpp": the game never includes the app']),
    ("LowerEngineFolderIncludesHigher", {"src/engine/scene/scene.cpp": '\n\n#include "engine/render/camera.hpp"\n'},
     ['src/engine/scene/scene.cpp:3: includes "engine/render/camera.hpp": engine/scene is below engine/render']),
    ("FolderOneRankHigher", {"src/engine/render/camera.cpp": '#include "engine/ui/canvas.hpp"\n'},
     ['src/engine/render/camera.cpp:1: includes "engine/ui/canvas.hpp": engine/render is below engine/ui']),
    ("RelativeIncludeIsFollowed", {"src/engine/core/log.cpp": '#include "../ui/canvas.hpp"\n'},
     ['src/engine/core/log.cpp:1: includes "../ui/canvas.hpp": engine/core is below engine/ui']),
    ("FolderOutsideTheOrder", {"src/engine/audio/mixer.cpp": '#include "engine/core/log.hpp"\n'},
     ["src/engine/audio/mixer.cpp:1: includes \"engine/core/log.hpp\": engine/audio has no place in the engine order"]),
    ("FoldersOfOneRankIncludeEachOther", {"src/engine/scene/scene.cpp": '#include "engine/tasks/frame_task.hpp"\n',
                                          "src/engine/tasks/runner.cpp": '#include "engine/scene/scene.hpp"\n'},
     ['src/engine/scene/scene.cpp:1: includes "engine/tasks/frame_task.hpp": engine/scene and engine/tasks include '
      "each other; back: tasks -> scene (src/engine/tasks/runner.cpp:1)",
      'src/engine/tasks/runner.cpp:1: includes "engine/scene/scene.hpp": engine/tasks and engine/scene include each other']),
    ("GameFoldersIncludeEachOther", {"src/game/level/level.cpp": '#include "game/economy/wallet.hpp"\n'},
     ['src/game/level/level.cpp:1: includes "game/economy/wallet.hpp": game/level and game/economy include each other',
      'src/game/economy/wallet.cpp:1: includes "game/level/level.hpp": game/economy and game/level include each other']),
    ("GameCycleOfThree", {"src/game/level/level.cpp": '#include "game/ui/hud.hpp"\n',
                          "src/game/ui/hud.hpp": '#include "game/economy/wallet.hpp"\n'},
     ['src/game/level/level.cpp:1: includes "game/ui/hud.hpp": game/level is part of a cycle of folders; back: ui -> '
      "economy (src/game/ui/hud.hpp:1), economy -> level (src/game/economy/wallet.cpp:1)",
      'src/game/ui/hud.hpp:1: includes "game/economy/wallet.hpp": game/ui is part of a cycle of folders',
      'src/game/economy/wallet.cpp:1: includes "game/level/level.hpp": game/economy is part of a cycle of folders']),
    ("SharedIncludesAnotherGameFolder", {"src/game/shared/state.cpp": '#include "game/level/level.hpp"\n'},
     ['src/game/shared/state.cpp:1: includes "game/level/level.hpp": game/shared is below every other game folder']),
    ("ControllerHeaderReachedFromBelowIsNoCycle",
     {"src/game/economy/wallet.cpp": '#include "game/level/level.hpp"\n#include "game/game_flow/game_controller.hpp"\n',
      "src/game/level/level.cpp": '#include "game/game_flow/game_controller.hpp"\n'}, []),
    ("ControllerHeaderStaysALeaf",
     {"src/game/game_flow/game_controller.hpp": '#pragma once\n#include "game/level/level.hpp"\n'},
     ['src/game/game_flow/game_controller.hpp:2: includes "game/level/level.hpp": every game folder includes this '
      "header, so it includes only engine/ and game/shared/"]),
    ("CommentedIncludeIsIgnored", {"src/engine/core/log.cpp": '// #include "game/level/level.hpp"\n'}, []),
    ("AppMayIncludeAnything", {"app/tool.cpp": '#include "engine/runtime/attach.hpp"\n#include "game/level/level.hpp"\n'},
     []),
]


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {**BASE, **files}.items():
            path = Path(root) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        return result.returncode, result.stdout.splitlines()


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name):
                code, lines = run_check(files)
                self.assertEqual(code, 1 if expected else 0, lines)
                for want in expected:
                    self.assertTrue(any(line.startswith(want) for line in lines), f"{want!r} not in {lines}")
                self.assertEqual(len(lines), len(expected) if expected else 1, lines)

    def test_root_without_sources_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("has no src/ folder", result.stderr)


if __name__ == "__main__":
    unittest.main()
