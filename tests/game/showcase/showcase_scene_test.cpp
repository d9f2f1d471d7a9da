/*
 * Builds the showcase scene anew for each test and holds it against the level data and the
 * director's own constants. The track returned by the builder is the shared yardstick: its bit and
 * piece counts are compared with the level's pieces, and its start and finish z bound the settling
 * check and scale the camera check. The later tests let simulated seconds pass first, then read
 * positions and progress from the live components.
 */
#include "game/showcase/showcase_scene.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"
#include "game/showcase/showcase_director.hpp"
#include "scene_fixture.hpp"

using testing_support::SceneTest;

class ShowcaseSceneTest : public SceneTest {
 protected:
  // Runs after the SceneTest base is constructed, so scene already exists, and before SetUp and
  // the test body.
  pluxo::ShowcaseTrack track = pluxo::BuildShowcaseScene(scene);
};

TEST_F(ShowcaseSceneTest, BuildsEveryAuthoredBitOfTheFirstLevel) {
  auto* creator = scene.FindObjectOfType<pluxo::LevelCreator>();
  ASSERT_NE(creator, nullptr);
  const pluxo::LevelMeta level = creator->GetLevelMeta(0);
  ASSERT_FALSE(level.Pieces.empty());
  EXPECT_EQ(track.pieceCount, static_cast<int>(level.Pieces.size()));
  int blueprints = 0;
  float length = 0;
  for (auto* piece : scene.FindObjectsOfType<pluxo::LevelPiece>()) {
    blueprints += static_cast<int>(piece->Blueprints.size());
    length += piece->Length;
  }
  EXPECT_EQ(track.bitCount, blueprints);
  EXPECT_EQ(scene.FindObjectsOfType<engine::Rigidbody>().size(), static_cast<size_t>(blueprints));
  EXPECT_FLOAT_EQ(track.finishZ - track.startZ, length);
}

TEST_F(ShowcaseSceneTest, BitsSettleOnTheTrackAndNeverSinkThroughIt) {
  Seconds(4.0);
  int over = 0, resting = 0;
  for (auto* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
    engine::Vector3 p = body->transform().position();
    // Bits beyond these bounds are left out, so falling past an edge does not count as sinking
    // through. The count below keeps this from hiding a collapse: of 270 bits, at least 244 must
    // still be over the track.
    if (std::fabs(p.x) > 0.65f || p.z < -1.5f || p.z > track.finishZ + 1.5f) continue;  // rolled off an edge
    ++over;
    EXPECT_GT(p.y, -0.03f) << "a bit sank through the track at " << p.x << ", " << p.z;
    if (p.y < 0.5f) ++resting;
  }
  EXPECT_GT(over, track.bitCount * 9 / 10);
  EXPECT_EQ(resting, over);
}

TEST_F(ShowcaseSceneTest, CameraTravelsTheTrackAndTheBarFollows) {
  auto* director = scene.FindObjectOfType<pluxo::ShowcaseDirector>();
  ASSERT_NE(director, nullptr);
  const float length = track.finishZ - track.startZ;
  Seconds(2.0);
  const float expected = pluxo::ShowcaseDirector::Speed * 2.0f / length;
  EXPECT_NEAR(director->progress(), expected, 0.01f);
  EXPECT_NEAR(director->Progress->fillAmount(), director->progress(), 1e-6f);
  EXPECT_NEAR(director->Camera->position().z, track.startZ + expected * length - pluxo::ShowcaseDirector::CameraBehind,
              0.02f);
  // With the 2 s above this makes one full lap plus 1 s, so progress has wrapped to about Speed /
  // length.
  Seconds(length / pluxo::ShowcaseDirector::Speed - 1.0);  // past the finish: round again from the start
  EXPECT_LT(director->progress(), 0.2f);
}
