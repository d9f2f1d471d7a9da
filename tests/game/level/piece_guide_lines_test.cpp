/*
 * Checks the guide lines that PieceGuideLinesSystem draws for level pieces and piece creators.
 * Each test places objects in the scene, runs a frame through FrameLines, and compares the red and
 * cyan lines left in DebugLines with the expected end points. DebugLines is static and outlives a
 * test, so the fixture clears it on both sides and switches it off at the end.
 */
#include "game/level/piece_guide_lines_system.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/debug_lines.hpp"
#include "game/level/level_authoring_components.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/level_piece_creator.hpp"
#include "game_fixture.hpp"

namespace {

using engine::Color;
using engine::DebugLines;
using engine::Vector3;
using pluxo::LevelPiece;

// FrameLines keeps lines by exact color match, so these two must equal the colors the system draws
// with.
const Color Red = Color::red();
const Color Cyan(0, 1, 1, 1);

class PieceGuideLinesTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    pluxo::RegisterLevelAuthoringComponents();
    MakePool();
    scene.AddSystem<pluxo::PieceGuideLinesSystem>();
    DebugLines::Clear();
  }
  void TearDown() override {
    DebugLines::Clear();
    DebugLines::SetEnabled(false);
    GameTest::TearDown();
  }

  // A filled piece of three cubes at `position`.
  LevelPiece& FilledPiece(Vector3 position, float length, bool isTrigger, float triggerDistance) {
    auto& o = scene.CreateObject("Piece");
    o.transform().SetPosition(position);
    auto& piece = o.AddComponent<LevelPiece>();
    piece.Length = length;
    piece.IsTrigger = isTrigger;
    piece.TriggerDistance = triggerDistance;
    // The cubes are 0.1 wide and 0.1 apart, so they touch, and a centre at y = 0.05 rests them on
    // the piece's floor.
    for (float x : {-0.1f, 0.0f, 0.1f}) {
      pluxo::LevelPieceBlueprint b;
      b.Kind = "Cube";
      b.Pos = {x, 0.05f, 0};
      b.Scale = {0.1f, 0.1f, 0.1f};
      piece.Blueprints.push_back(b);
    }
    EXPECT_EQ(piece.Generate(true), 3);
    return piece;
  }

  // The guide lines of one frame (the physics world's outlines of the bits left out).
  std::vector<DebugLines::Line> FrameLines() {
    // Clearing first means the result holds what this one frame drew, not lines left from earlier
    // ones.
    DebugLines::Clear();
    Frames(1);
    std::vector<DebugLines::Line> guides;
    for (const DebugLines::Line& line : DebugLines::lines())
      if (line.color == Red || line.color == Cyan) guides.push_back(line);
    return guides;
  }
};

// The direction counts: a line drawn from the other end fails.
void ExpectLine(const DebugLines::Line& line, Vector3 from, Vector3 to, Color color) {
  EXPECT_NEAR(Vector3::Distance(line.from, from), 0, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(line.to, to), 0, 1e-5f);
  EXPECT_EQ(line.color, color);
}

TEST_F(PieceGuideLinesTest, WithDebugLinesOnAFilledPieceShowsItsExtentAndTriggerPoint) {
  DebugLines::SetEnabled(true);
  FilledPiece({0.2f, 0, 10}, 3, true, 1.25f);
  const auto lines = FrameLines();
  ASSERT_EQ(lines.size(), 2u);
  // The red line spans the length around the piece's position, 10 + 3 / 2 = 11.5 down to 8.5,
  // drawn 0.02 above it. The cyan line runs from the position to the trigger point at 10 - 1.25 =
  // 8.75.
  ExpectLine(lines[0], {0.2f, 0.02f, 11.5f}, {0.2f, 0.02f, 8.5f}, Red);
  ExpectLine(lines[1], {0.2f, 0.02f, 10}, {0.2f, 0.02f, 8.75f}, Cyan);
  EXPECT_EQ(FrameLines().size(), 2u) << "drawn again every frame";
}

TEST_F(PieceGuideLinesTest, OnlyLivePiecesAndCreatorsDraw) {
  DebugLines::SetEnabled(true);
  struct Case {
    const char* what;
    bool componentEnabled, objectActive;
    size_t lines;
  };
  for (const Case& c : {Case{"live", true, true, 2}, Case{"component disabled", false, true, 0},
                        Case{"object inactive", true, false, 0}}) {
    // The piece is no trigger, so it adds just its red line. The creator adds the second, from 20
    // + 4 / 2 = 22 to 18.
    LevelPiece& piece = FilledPiece({0, 0, 5}, 2, false, 0);
    auto& creatorObject = scene.CreateObject("Creator");
    creatorObject.transform().SetPosition({0, 0, 20});
    auto& creator = creatorObject.AddComponent<pluxo::LevelPieceCreator>();
    creator.Length = 4;
    piece.SetEnabled(c.componentEnabled);
    creator.SetEnabled(c.componentEnabled);
    piece.gameObject().SetActive(c.objectActive);
    creatorObject.SetActive(c.objectActive);
    const auto lines = FrameLines();
    // EXPECT rather than ASSERT, so that after a mismatch the loop still reaches the cleanup and
    // the other cases.
    EXPECT_EQ(lines.size(), c.lines) << c.what;
    if (lines.size() == 2) {
      ExpectLine(lines[0], {0, 0.02f, 6}, {0, 0.02f, 4}, Red);
      ExpectLine(lines[1], {0, 0.02f, 22}, {0, 0.02f, 18}, Red);
    }
    // Both objects go, and a frame runs, before the next case. A live pair left over would draw
    // its two lines into cases that expect none.
    piece.Destroy();
    scene.Destroy(piece.gameObject());
    scene.Destroy(creatorObject);
    Frames(1);
  }
}

TEST_F(PieceGuideLinesTest, WithDebugLinesOffNothingIsDrawn) {
  DebugLines::SetEnabled(false);
  FilledPiece({0, 0, 10}, 3, true, 1);
  FrameLines();
  // Looks at the unfiltered list, so the physics outlines must be absent as well.
  EXPECT_TRUE(DebugLines::lines().empty());
  DebugLines::SetEnabled(true);
  EXPECT_EQ(FrameLines().size(), 2u) << "turned on, the same piece draws";
}

}  // namespace
