#include "game/showcase/showcase_scene.hpp"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text_label.hpp"
#include "game/showcase/showcase_director.hpp"
#include "scene_fixture.hpp"

using testing_support::SceneTest;

class ShowcaseSceneTest : public SceneTest {};

TEST_F(ShowcaseSceneTest, BitsRainOntoTheTrackAndStayOnIt) {
  pluxo::BuildShowcaseScene(scene);
  auto* director = scene.FindObjectOfType<pluxo::ShowcaseDirector>();
  ASSERT_NE(director, nullptr);
  Seconds(6.0);
  EXPECT_GE(director->dropped(), 70);
  EXPECT_EQ(director->Counter->text, "<sprite=0> " + std::to_string(director->dropped()) + " bits");
  int resting = 0;
  for (auto* body : scene.FindObjectsOfType<engine::Rigidbody>()) {
    float y = body->transform().position().y;
    EXPECT_GT(y, -0.05f) << "a bit went through the ground";
    if (y < 0.3f && body->transform().position().z < 5.5f) ++resting;
  }
  EXPECT_GT(resting, 30);
}

TEST_F(ShowcaseSceneTest, KeepsABoundedNumberOfBits) {
  pluxo::BuildShowcaseScene(scene);
  auto* director = scene.FindObjectOfType<pluxo::ShowcaseDirector>();
  Seconds(pluxo::ShowcaseDirector::MaxBits * pluxo::ShowcaseDirector::DropInterval + 3.0);
  EXPECT_GT(director->dropped(), pluxo::ShowcaseDirector::MaxBits);
  EXPECT_EQ(director->liveBits(), static_cast<size_t>(pluxo::ShowcaseDirector::MaxBits));
  EXPECT_EQ(scene.FindObjectsOfType<engine::Rigidbody>().size(), static_cast<size_t>(pluxo::ShowcaseDirector::MaxBits));
}
