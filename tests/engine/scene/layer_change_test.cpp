/*
 * Counts OnLayerChanged calls on two objects to show that a notification needs a real change and
 * reaches only the object concerned.
 */
#include <gtest/gtest.h>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

struct LayerLog final : Component {
  int changes = 0;
  void OnLayerChanged() override { ++changes; }
};

TEST_F(SceneTest, ComponentsHearOfALayerChangeOnlyWhenTheLayerReallyChanges) {
  auto& child = scene.CreateObject("Child");
  auto& other = scene.CreateObject("Other");
  auto& log = child.AddComponent<LayerLog>();
  auto& elsewhere = other.AddComponent<LayerLog>();
  child.SetLayer(9);
  child.SetLayer(9);
  child.SetLayer(40);  // out of range: logged and kept
  EXPECT_EQ(child.layer(), 9);
  // Only the first call counts: the second repeats 9, and 40 is refused.
  EXPECT_EQ(log.changes, 1);
  child.SetLayer(0);
  EXPECT_EQ(log.changes, 2);
  EXPECT_EQ(elsewhere.changes, 0);
}

}  // namespace
