/*
 * Checks that the level components can be built from JSON templates, with one complete template
 * and one that lacks its references. The first test loads a small object tree, expects no
 * complaints and compares each loaded field with the object or value it was given. The second
 * loads a bare Level and counts the messages logged for it.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/gem_bit.hpp"
#include "game/character/protect_ball.hpp"
#include "game/level/ball_destroyer.hpp"
#include "game/level/bit_stopper.hpp"
#include "game/level/level.hpp"
#include "game/level/level_bit_swapper.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/marketing_levels.hpp"
#include "template_fixture.hpp"

namespace {

using namespace pluxo;

// Adds nothing to the shared template fixture and only gives these tests a suite name of their
// own.
class LevelTemplateTest : public testing_support::TemplateTest {};

// A reference names an object, and the field's type decides which of its components is meant:
// "Level" refers to the MarketingLevels beside the Level itself. The Level comes before the
// objects it refers to, so references must also work forwards. The offsets 2.5 and 0.75 differ
// from the 3 and 0.5 that the runner otherwise uses, so a field that was not read would show.
TEST_F(LevelTemplateTest, TheLevelRunnerLoadsEveryReferenceAndValueByItsName) {
  auto& root = Load(R"({
    "name": "Game",
    "children": [
      {"name": "Level", "components": [
        {"type": "Level", "MarketingLevels": {"ref": "Level"}, "GenerateBallOffset": 2.5, "LevelFinishOffset": 0.75,
         "MainCam": {"ref": "Main Camera"}, "ProtectBall": {"ref": "ProtectBall"}, "BlackHole": {"ref": "BlackHole"},
         "FinishLine": {"ref": "FinishLine"}, "KilledAnimRoot": {"ref": "KilledAnimRoot"},
         "Confetti0": {"ref": "Confetti0"}, "Confetti1": {"ref": "Confetti1"},
         "PieceColor0": {"name": "TemplatePieceColor0", "color": [1, 0, 0, 1]},
         "PieceColor1": {"name": "TemplatePieceColor1", "color": [0, 0, 1, 1]}},
        {"type": "MarketingLevels", "Pieces": ["LevelPieces/Easy/A", "LevelPieces/Easy/B"], "LengthOffset": 0.3},
        {"type": "LevelBitSwapper", "SelectedFindIndex": 2, "SelectedReplaceIndex": 3},
        {"type": "LevelCreator"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "ProtectBall", "components": [{"type": "ProtectBall", "BallPrefab": "", "LogPrefab": ""}]},
      {"name": "BlackHole", "components": [{"type": "BlackHole"}]},
      {"name": "FinishLine"},
      {"name": "KilledAnimRoot"},
      {"name": "Confetti0", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Confetti1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "Gem", "tag": "PluxoObject",
       "components": [{"type": "GemBit", "Value": 4}, {"type": "BitStopper"}, {"type": "BallDestroyer"}]}
    ]
  })");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(complaints.empty()) << complaints.front();

  auto& level = Get<Level>(root, "Level");
  EXPECT_EQ(level.MarketingLevels.get(), &Get<MarketingLevels>(root, "Level"));
  EXPECT_FLOAT_EQ(level.GenerateBallOffset, 2.5f);
  EXPECT_FLOAT_EQ(level.LevelFinishOffset, 0.75f);
  EXPECT_EQ(level.MainCam.get(), &Get<engine::Camera>(root, "Main Camera"));
  EXPECT_EQ(level.ProtectBall.get(), &Get<ProtectBall>(root, "ProtectBall"));
  EXPECT_EQ(level.BlackHole.get(), &Get<BlackHole>(root, "BlackHole"));
  // These two fields hold plain transforms, so they are compared with the named children and not
  // with a component.
  EXPECT_EQ(level.FinishLine.get(), root.transform().Find("FinishLine"));
  EXPECT_EQ(level.KilledAnimRoot.get(), root.transform().Find("KilledAnimRoot"));
  EXPECT_EQ(level.Confetti0.get(), &Get<engine::ParticleSystem>(root, "Confetti0"));
  EXPECT_EQ(level.Confetti1.get(), &Get<engine::ParticleSystem>(root, "Confetti1"));
  // Asserted, because the lines below dereference both materials.
  ASSERT_TRUE(level.PieceColor0 && level.PieceColor1);
  EXPECT_EQ(level.PieceColor0->name, "TemplatePieceColor0");
  EXPECT_EQ(level.PieceColor1->name, "TemplatePieceColor1");
  EXPECT_EQ(level.pieceColors().FirstName(), "TemplatePieceColor0");

  auto& marketing = Get<MarketingLevels>(root, "Level");
  EXPECT_EQ(marketing.Pieces, (std::vector<std::string>{"LevelPieces/Easy/A", "LevelPieces/Easy/B"}));
  EXPECT_FLOAT_EQ(marketing.LengthOffset, 0.3f);
  EXPECT_EQ(Get<LevelBitSwapper>(root, "Level").SelectedFindIndex, 2);
  EXPECT_EQ(Get<LevelBitSwapper>(root, "Level").SelectedReplaceIndex, 3);
  EXPECT_NE(&Get<LevelCreator>(root, "Level"), nullptr);
  EXPECT_EQ(Get<GemBit>(root, "Gem").Value, 4);
  EXPECT_NE(&Get<BitStopper>(root, "Gem"), nullptr);
  EXPECT_NE(&Get<BallDestroyer>(root, "Gem"), nullptr);
}

// Nine references are left out, and each must be named in exactly one message. The negative offset
// adds one more message of its own.
TEST_F(LevelTemplateTest, EachMissingReferenceOfTheLevelRunnerIsLoggedOnce) {
  // Set up before Load so that messages logged during loading are captured.
  testing_support::LogCapture log;
  Load(R"({"name": "Level", "components": [{"type": "Level", "GenerateBallOffset": -1}]})");
  // These are the field names as they appear in the log, for example "[Level] MainCam is missing".
  for (const char* name : {"MainCam", "ProtectBall", "BlackHole", "FinishLine", "KilledAnimRoot", "Confetti0",
                           "Confetti1", "PieceColor0", "PieceColor1"})
    EXPECT_EQ(log.Count(std::string("[Level] ") + name + " is missing"), 1u) << name;
  EXPECT_EQ(log.Count("[Level] GenerateBallOffset"), 1u);
}

}  // namespace
