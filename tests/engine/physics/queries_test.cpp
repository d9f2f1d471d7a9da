/*
 * Checks sphere overlaps and raycasts against known static shapes and compound bodies. The tests
 * place colliders, run frames so that the world takes them in, then query and compare object
 * names, distances and rigidbodies. Overlap results pass through one fixed buffer, which the next
 * query overwrites. Most radii lie just above or just below the real gap, so a small error in
 * scale, offset or shape changes the outcome.
 */
#include <gtest/gtest.h>

#include "engine/physics/raycast_hit.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  engine::Collider* buffer[8] = {};

  // A static collider of each shape at x = 0, 1, 2 (centre offsets applied), on `layer`.
  void Shapes(int layer = 0) {
    auto& box = scene.CreateObject("Box");
    box.SetLayer(layer);
    box.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    auto& sphere = scene.CreateObject("Sphere");
    sphere.SetLayer(layer);
    sphere.transform().SetPosition({1, 0, 0});
    sphere.transform().SetLocalScale({2, 2, 2});
    sphere.AddComponent<engine::SphereCollider>().SetRadius(0.05f);  // 0.1 in the world
    auto& capsule = scene.CreateObject("Capsule");
    capsule.SetLayer(layer);
    capsule.transform().SetPosition({2, 0, 0});
    auto& cap = capsule.AddComponent<engine::CapsuleCollider>();
    cap.SetRadius(0.05f);
    cap.SetHeight(0.5f);  // segment from y = -0.2 to 0.2
    // The offset moves the segment to y = -0.1 to 0.3, so with the 0.05 caps the capsule spans
    // -0.15 to 0.35.
    cap.SetCenter({0, 0.1f, 0});
    Frames(2);
  }

  // Returns sorted names, so expectations do not depend on the order in which the world reports
  // hits. The default mask of -1 has every bit set and lets all layers through.
  std::vector<std::string> Overlap(Vector3 c, float r, int mask = -1) {
    int n = world.OverlapSphere(c, r, buffer, 8, mask);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(buffer[i]->gameObject().name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct OverlapCase {
  Vector3 center;
  float radius;
  std::vector<std::string> expected;
};

class OverlapSphereTest : public QueryTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereTest, FindsExactlyTheCollidersItTouches) {
  Shapes();
  EXPECT_EQ(Overlap(GetParam().center, GetParam().radius), GetParam().expected);
}

// The box reaches 0.1 from its centre, so a query at y = 0.25 is 0.15 from the face: 0.16 touches
// and 0.14 does not. The corner is sqrt(0.1² + 0.1²) = 0.141 away. Beside the capsule the gap is
// 0.1 - 0.05 = 0.05, under the radius of 0.06; below it the gap is 0.2 - 0.15 = 0.05, over 0.04.
// With the capsule's offset ignored, both of those results would flip.
INSTANTIATE_TEST_SUITE_P(Shapes, OverlapSphereTest,
                         testing::Values(OverlapCase{{0, 0.25f, 0}, 0.16f, {"Box"}},    // above the face
                                         OverlapCase{{0, 0.25f, 0}, 0.14f, {}},         // just short of it
                                         OverlapCase{{0.2f, 0.2f, 0}, 0.15f, {"Box"}},  // corner at 0.141
                                         OverlapCase{{0.2f, 0.2f, 0}, 0.13f, {}},  // AABB overlaps, corner does not
                                         OverlapCase{{1.25f, 0, 0}, 0.16f, {"Sphere"}},  // scaled radius 0.1
                                         OverlapCase{{1.25f, 0, 0}, 0.14f, {}},
                                         OverlapCase{
                                             {2.1f, 0.3f, 0}, 0.06f, {"Capsule"}},  // beside the shifted segment
                                         OverlapCase{{2, -0.2f, 0}, 0.04f, {}},     // below the shifted cap
                                         OverlapCase{{0.5f, 0, 0}, 2.0f, {"Box", "Capsule", "Sphere"}}));

TEST_F(QueryTest, LayerMaskAndCapacityLimitTheResults) {
  Shapes(Layer("Wall"));
  EXPECT_TRUE(Overlap({1, 0, 0}, 3, engine::LayerMask::GetMask("ObjectOnSurface", "ObjectInHole")).empty());
  EXPECT_EQ(Overlap({1, 0, 0}, 3, engine::LayerMask::GetMask("Wall")).size(), 3u);
  // Three colliders match but the capacity is 2, so the return value counts what was written and
  // not what was in range.
  EXPECT_EQ(world.OverlapSphere({1, 0, 0}, 3, buffer, 2, -1), 2);
}

TEST_F(QueryTest, CompoundBodyReportsEachColliderInRange) {
  auto& root = scene.CreateObject("Root");
  root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& near = scene.CreateObject("Near", &root.transform());
  near.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
  auto& far = scene.CreateObject("Far", &root.transform());
  far.transform().SetLocalPosition({1, 0, 0});
  far.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
  Frames(2);
  EXPECT_EQ(Overlap({0, 0, 0}, 0.1f), std::vector<std::string>{"Near"});
  // Both spheres are centred 0.5 away with their surfaces at 0.45, so one body yields two results,
  // one for each child.
  EXPECT_EQ(Overlap({0.5f, 0, 0}, 0.5f), (std::vector<std::string>{"Far", "Near"}));
  ASSERT_EQ(world.OverlapSphere({1, 0, 0}, 0.1f, buffer, 8, -1), 1);
  EXPECT_EQ(buffer[0]->attachedRigidbody(), root.GetComponent<engine::Rigidbody>());
}

TEST_F(QueryTest, DisabledCollidersAreNotFound) {
  Shapes();
  scene.Find("Sphere")->SetActive(false);
  // The frame lets the world react to the deactivation. The sphere was the one shape in range: the
  // box and the capsule are at least 0.9 from the query centre.
  Frames(1);
  EXPECT_EQ(Overlap({1, 0, 0}, 0.5f), std::vector<std::string>{});
}

TEST_F(QueryTest, RaycastReportsTheNearestColliderOnTheMask) {
  Shapes();
  auto& wall = scene.CreateObject("Wall");
  wall.SetLayer(Layer("Wall"));
  wall.transform().SetPosition({-1, 0, 0});
  wall.AddComponent<engine::BoxCollider>().SetSize({0.1f, 1, 1});
  Frames(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(world.Raycast({-3, 0, 0}, {1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Wall");
  // The wall's near face is at x = -1 - 0.05 = -1.05, which is 1.95 from the origin of the ray.
  EXPECT_NEAR(hit.distance, 1.95f, 1e-3f);
  EXPECT_NEAR(hit.point.x, -1.05f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  // The mask keeps layer 0 alone, so the ray passes the wall and meets the box face at x = -0.1.
  // The direction has length 2, yet the distance is expected in world units: 2.9, not 1.45.
  ASSERT_TRUE(world.Raycast({-3, 0, 0}, {2, 0, 0}, 10, hit, 1 << 0));
  EXPECT_EQ(hit.collider->gameObject().name, "Box");
  EXPECT_NEAR(hit.distance, 2.9f, 1e-3f);
  // The wall is 1.95 away, beyond the limit of 1.5. The zero direction after it must count as a
  // miss.
  EXPECT_FALSE(world.Raycast({-3, 0, 0}, {1, 0, 0}, 1.5f, hit));
  EXPECT_FALSE(world.Raycast({-3, 0, 0}, {0, 0, 0}, 10, hit));
}

TEST_F(QueryTest, RaycastNamesTheHitChildOfACompoundBody) {
  auto& root = scene.CreateObject("Root");
  root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  for (float x : {0.0f, 1.0f}) {
    auto& part = scene.CreateObject(x == 0 ? "First" : "Second", &root.transform());
    part.transform().SetLocalPosition({x, 0, 0});
    part.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
  }
  Frames(2);
  engine::RaycastHit hit;
  // The ray drops at x = 1, where just the second child lies. The hit must name that child's
  // collider while its rigidbody is the one on the root.
  ASSERT_TRUE(world.Raycast({1, 2, 0}, {0, -1, 0}, 5, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Second");
  EXPECT_EQ(hit.rigidbody, root.GetComponent<engine::Rigidbody>());
}

}  // namespace
}  // namespace physics_test
