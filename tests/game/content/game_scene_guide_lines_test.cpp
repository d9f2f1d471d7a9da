// The game as `pluxo --debug-lines` starts it draws each piece's guide lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/debug_lines.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/level/level_piece.hpp"
#include "game_scene_fixture.hpp"

namespace content_test {
namespace {

using engine::DebugLines;

// Debug lines are global state that outlives a test's scene, so they are cleared and switched off
// here before the base class tears down.
class GameSceneGuideLines : public GameSceneTest {
 protected:
  void TearDown() override {
    DebugLines::Clear();
    DebugLines::SetEnabled(false);
    GameSceneTest::TearDown();
  }

  // Red lines of one frame.
  std::vector<DebugLines::Line> ExtentLines() {
    // Cleared first so that only lines drawn by the one frame that follows are returned, not those
    // left from earlier frames.
    DebugLines::Clear();
    Frames(1);
    std::vector<DebugLines::Line> red;
    for (const auto& line : DebugLines::lines())
      if (line.color == engine::Color::red()) red.push_back(line);
    return red;
  }
};

TEST_F(GameSceneGuideLines, EveryPieceOfTheBuiltTrackShowsItsExtentWithDebugLinesOn) {
  DebugLines::SetEnabled(true);
  ASSERT_TRUE(pluxo::StartGameScene(scene));
  Frames(2);
  const auto pieces = scene.FindObjectsOfType<pluxo::LevelPiece>();
  // Also keeps the loop below from passing on an empty track.
  ASSERT_GE(pieces.size(), 3u);
  const auto lines = ExtentLines();
  for (const pluxo::LevelPiece* piece : pieces) {
    const engine::Vector3 p = piece->transform().position();
    const bool drawn = std::any_of(lines.begin(), lines.end(), [&](const DebugLines::Line& l) {
      // A piece at z 10 with length 4 needs a red line from z 12 to z 8 that starts at the piece's
      // own x. The direction matters: a line drawn from the near end to the far end does not
      // match.
      return std::fabs(l.from.z - (p.z + piece->Length / 2)) < 1e-4f &&
             std::fabs(l.to.z - (p.z - piece->Length / 2)) < 1e-4f && std::fabs(l.from.x - p.x) < 1e-4f;
    });
    EXPECT_TRUE(drawn) << piece->gameObject().name << " at z " << p.z;
  }
}

TEST_F(GameSceneGuideLines, WithDebugLinesOffTheGameDrawsNoLines) {
  ASSERT_TRUE(pluxo::StartGameScene(scene));
  Frames(2);
  // Called for the frame it runs; the result is ignored because the check below covers lines of
  // any colour.
  ExtentLines();
  EXPECT_TRUE(DebugLines::lines().empty());
}

}  // namespace
}  // namespace content_test
