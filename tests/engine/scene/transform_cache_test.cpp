/*
 * Checks the matrices a transform caches against changes to its own pose, its ancestors' poses and
 * its parent. Each test builds a small hierarchy in the fixture's scene, changes it step by step,
 * and compares what it reads back with values worked out by hand or read before the change. The
 * order of reads matters: a pose read before a change leaves a cached value for that change to
 * make stale.
 */
#include <gtest/gtest.h>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// The distance is compared, not the components, so rounding in the matrix products passes while a
// stale matrix, off by whole units here, fails.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; }

class TransformCache : public SceneTest {};

// The world-to-local matrix is cached; moving the transform or an ancestor must refresh it.
TEST_F(TransformCache, InverseFollowsMovesOfTheTransformAndItsAncestors) {
  auto& grandparent = scene.CreateObject("G");
  auto& parent = scene.CreateObject("P", &grandparent.transform());
  auto& child = scene.CreateObject("C", &parent.transform());
  Transform& t = child.transform();
  const Vector3 world{3, 4, 5};
  // This first read fills the cache while all three transforms are still at the identity. Without
  // it, the move below would have nothing to make stale.
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), world));
  grandparent.transform().SetPosition({1, 0, 0});
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), {2, 4, 5}));
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  // A round trip avoids working out the rotated point by hand. It fails if the two directions
  // disagree about the new rotation.
  EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(world)), world));
  t.SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(t.TransformPoint(t.InverseTransformPoint(world)), world));
  t.SetParent(nullptr, false);
  // With no parent and the world pose not kept, only the local scale of 2 is left, so (3, 4, 5)
  // comes back halved.
  EXPECT_TRUE(Near(t.InverseTransformPoint(world), {1.5f, 2, 2.5f}));
}

// Re-parenting keeps the world pose whether or not the cached world matrix was fresh.
TEST_F(TransformCache, ReparentingKeepsTheWorldPoseWithAFreshOrAStaleCache) {
  auto& from = scene.CreateObject("From");
  from.transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 10));
  from.transform().SetLocalScale({2, 1, 3});
  auto& to = scene.CreateObject("To");
  to.transform().SetPositionAndRotation({-4, 0, 7}, Quaternion::Euler(30, 0, 0));
  to.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  Transform& fresh = scene.CreateObject("Fresh", &from.transform()).transform();
  Transform& stale = scene.CreateObject("Stale", &from.transform()).transform();
  for (Transform* t : {&fresh, &stale}) {
    t->SetLocalPositionAndRotation({0.5f, -1, 2}, Quaternion::Euler(10, 20, 30));
    t->SetLocalScale({1, 2, 1});
  }
  // Only fresh is read before the move; stale reaches SetParent with nothing asked of it since its
  // local pose was set. Both have the same parent and local pose, so one set of expected values
  // serves for both.
  const Vector3 position = fresh.position(), scale = fresh.lossyScale();
  const Quaternion rotation = fresh.rotation();
  fresh.SetParent(&to.transform(), true);
  stale.SetParent(&to.transform(), true);
  for (Transform* t : {&fresh, &stale}) {
    EXPECT_TRUE(Near(t->position(), position));
    EXPECT_TRUE(Near(t->lossyScale(), scale));
    EXPECT_LT(Quaternion::Angle(t->rotation(), rotation), 0.01f);
  }
}

}  // namespace
