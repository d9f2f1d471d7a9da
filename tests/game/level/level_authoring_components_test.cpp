/*
 * Checks the components used to author level pieces: their default values, the guide lines they
 * draw and the loading of their fields from a JSON template. The fixture registers the component
 * types by name and switches on the shared debug line list, which the gizmo test reads back after
 * each draw. The template test goes from JSON text through the asset database to a live object and
 * compares the fields there.
 */
#include "game/level/level_authoring_components.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/debug_lines.hpp"
#include "game/level/circle_piece_creator.hpp"
#include "game/level/cube_piece_creator.hpp"
#include "game/level/level_piece_creator.hpp"
#include "scene_fixture.hpp"

using namespace pluxo;
using engine::Vector3;

namespace {

class AuthoringComponentsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    RegisterLevelAuthoringComponents();
    // Line drawing is global state, so it is switched on and emptied for each test, and TearDown
    // undoes both so that other tests don't inherit lines.
    engine::DebugLines::SetEnabled(true);
    engine::DebugLines::Clear();
  }
  void TearDown() override {
    engine::DebugLines::Clear();
    engine::DebugLines::SetEnabled(false);
  }
};

TEST_F(AuthoringComponentsTest, DefaultsAreTheDocumentedOnes) {
  auto& o = scene.CreateObject("Piece");
  auto& piece = o.AddComponent<LevelPieceCreator>();
  auto& ring = o.AddComponent<CirclePieceCreator>();
  auto& block = o.AddComponent<CubePieceCreator>();
  EXPECT_EQ(piece.Length, 0);
  EXPECT_FALSE(piece.IsTrigger);
  EXPECT_EQ(piece.PrefabName, "");
  EXPECT_EQ(piece.PieceDifficulty, Difficulty::Easy);
  EXPECT_EQ(ring.Radius, 0);
  EXPECT_EQ(ring.Angle, 0);
  EXPECT_FALSE(ring.RotateBits);
  EXPECT_EQ(ring.Offsets, Vector3(0, 0, 0));
  EXPECT_EQ(ring.Scales, Vector3(1, 1, 1));
  EXPECT_EQ(ring.SelectedBitIndex, 0);
  EXPECT_EQ(block.Dimensions, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(block.Scales, Vector3(1, 1, 1));
}

TEST_F(AuthoringComponentsTest, GuideLinesShowTheExtentAndTheTriggerPoint) {
  auto& o = scene.CreateObject("Piece");
  o.transform().SetPosition({0.5f, 0, 10});
  auto& piece = o.AddComponent<LevelPieceCreator>();
  piece.Length = 2;
  piece.TriggerDistance = 1.5f;
  piece.OnDrawGizmos();
  // An assertion rather than an expectation, since the next step indexes the list.
  ASSERT_EQ(engine::DebugLines::lines().size(), 1u) << "no trigger line without IsTrigger";
  auto extent = engine::DebugLines::lines()[0];
  // The extent runs half the length to each side of the piece: 10 + 2/2 = 11 and 10 - 2/2 = 9. It
  // is drawn 0.02 above the piece's own height.
  EXPECT_EQ(extent.from, Vector3(0.5f, 0.02f, 11));
  EXPECT_EQ(extent.to, Vector3(0.5f, 0.02f, 9));
  EXPECT_EQ(extent.color, engine::Color::red());

  // Drawing adds to the list. Without clearing, the first extent line would still be there and the
  // count would be 3.
  engine::DebugLines::Clear();
  piece.IsTrigger = true;
  piece.OnDrawGizmos();
  ASSERT_EQ(engine::DebugLines::lines().size(), 2u);
  auto trigger = engine::DebugLines::lines()[1];
  EXPECT_EQ(trigger.from, Vector3(0.5f, 0.02f, 10));
  // The trigger line starts at the piece's centre and runs toward smaller z by TriggerDistance: 10
  // - 1.5 = 8.5.
  EXPECT_EQ(trigger.to, Vector3(0.5f, 0.02f, 8.5f));
  EXPECT_EQ(trigger.color, engine::Color(0, 1, 1, 1));
}

TEST_F(AuthoringComponentsTest, FieldsLoadFromATemplateByName) {
  engine::AssetDatabase::Instance().RegisterTemplate("Test/AuthoringPiece", [](engine::SceneObject&) {});
  nlohmann::json node = nlohmann::json::parse(R"({"name": "Ring", "components": [
    {"type": "LevelPieceCreator", "Length": 2.5, "IsTrigger": true, "TriggerDistance": 1, "PrefabName": "Hoop",
     "PieceDifficulty": 2},
    {"type": "CirclePieceCreator", "Radius": 0.3, "Angle": 15, "RotateBits": true, "Offsets": [0, 0, 0.2],
     "Scales": [0.05, 0.05, 0.05], "SelectedBitIndex": 1},
    {"type": "CubePieceCreator", "Dimensions": [2, 3, 4]}]})");
  engine::ObjectTemplate t("Test/Ring", node);
  // Each entry's "type" selects a registered component and its other keys fill the fields of the
  // same name, so renaming a field breaks existing templates.
  auto* o = engine::AssetDatabase::Instance().Instantiate(t);
  ASSERT_NE(o, nullptr);
  auto* piece = o->GetComponent<LevelPieceCreator>();
  auto* ring = o->GetComponent<CirclePieceCreator>();
  auto* block = o->GetComponent<CubePieceCreator>();
  ASSERT_TRUE(piece && ring && block);
  EXPECT_EQ(piece->PrefabName, "Hoop");
  // The template stores the difficulty as a number, and 2 must load as Hard; reordering the enum
  // would change the meaning of stored pieces.
  EXPECT_EQ(piece->PieceDifficulty, Difficulty::Hard);
  EXPECT_TRUE(ring->RotateBits);
  EXPECT_EQ(ring->Offsets, Vector3(0, 0, 0.2f));
  EXPECT_EQ(ring->SelectedBitIndex, 1);
  EXPECT_EQ(block->Dimensions, (std::array<int, 3>{2, 3, 4}));
}

}  // namespace
