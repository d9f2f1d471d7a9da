#include <gtest/gtest.h>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; }

class TransformCache : public SceneTest {};

// The world-to-local matrix is cached; moving the transform or an ancestor must refresh it.
TEST_F(TransformCache, InverseFollowsMovesOfTheTransformAndItsAncestors) {
  auto& grandparent = scene.CreateObject("G");
  auto& parent = scene.CreateObject("P", &grandparent.transform());
  auto& child = scene.CreateObject("C", &parent.transform());
  Transform& t = child.transform();
  const Vector3 world{3, 4, 5};
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), world));
  grandparent.transform().SetPosition({1, 0, 0});
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), {2, 4, 5}));
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(world)), world));
  t.SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(world)), world));
  t.SetParent(nullptr, false);
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), {1.5f, 2, 2.5f}));
}

}  // namespace
