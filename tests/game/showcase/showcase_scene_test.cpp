#include "game/showcase/showcase_scene.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text_label.hpp"
#include "game/showcase/showcase_director.hpp"
#include "scene_fixture.hpp"

using testing_support::SceneTest;

class ShowcaseSceneTest : public SceneTest {};

TEST_F(ShowcaseSceneTest, BitsRainOntoTheTrackAndNeverSinkThroughIt) {
  engine::Random::InitState(7);
  pluxo::BuildShowcaseScene(scene);
  auto* director = scene.FindObjectOfType<pluxo::ShowcaseDirector>();
  ASSERT_NE(director, nullptr);
  Seconds(6.0);
  EXPECT_GE(director->dropped(), 70);
  EXPECT_EQ(director->Counter->text, "<sprite=0> " + std::to_string(director->dropped()) + " bits");
  // The ground spans x -2..2 and z -2..6 with its top at 0; a rolling sphere may leave it
  // over an edge, but no bit may be below it while over it.
  int resting = 0;
  for (auto* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
    engine::Vector3 p = body->transform().position();
    const bool overGround = p.x > -2 && p.x < 2 && p.z > -2 && p.z < 6;
    if (!overGround) continue;
    EXPECT_GT(p.y, -0.05f) << "a bit went through the ground at " << p.x << ", " << p.z;
    if (p.y < 0.3f) ++resting;
  }
  EXPECT_GT(resting, 30);
}

TEST_F(ShowcaseSceneTest, KeepsABoundedNumberOfBits) {
  engine::Random::InitState(11);
  pluxo::BuildShowcaseScene(scene);
  auto* director = scene.FindObjectOfType<pluxo::ShowcaseDirector>();
  Seconds(pluxo::ShowcaseDirector::MaxBits * pluxo::ShowcaseDirector::DropInterval + 3.0);
  EXPECT_GT(director->dropped(), pluxo::ShowcaseDirector::MaxBits);
  EXPECT_EQ(director->liveBits(), static_cast<size_t>(pluxo::ShowcaseDirector::MaxBits));
  EXPECT_EQ(scene.FindObjectsOfType<engine::Rigidbody>().size(), static_cast<size_t>(pluxo::ShowcaseDirector::MaxBits));
}
