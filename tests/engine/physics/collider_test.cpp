#include "engine/physics/collider.hpp"

#include <gtest/gtest.h>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CollidersOnAnObjectAndItsChildrenFormOneBody) {
  Ground();
  // A dumbbell: two spheres on child objects, 0.4 apart, one body at the root.
  auto& root = scene.CreateObject("Dumbbell");
  root.transform().SetPosition({0, 0.5f, 0});
  for (float x : {-0.2f, 0.2f}) {
    auto& end = scene.CreateObject("End", &root.transform());
    end.transform().SetLocalPosition({x, 0, 0});
    end.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
  }
  auto& body = root.AddComponent<engine::Rigidbody>();
  Seconds(2);
  EXPECT_EQ(root.transform().GetChild(0)->gameObject().GetComponent<engine::SphereCollider>()->attachedRigidbody(),
            &body);
  // Rests on both spheres: centre at one radius above the ground, ends still 0.4 apart.
  EXPECT_NEAR(Pos(root).y, 0.05f, 2e-3f);
  EXPECT_NEAR(Vector3::Distance(root.transform().GetChild(0)->position(), root.transform().GetChild(1)->position()),
              0.4f, 1e-4f);
}

struct ScaleCase {
  Vector3 scale;
  float expectedRestHeight;  // centre above the ground for a unit box collider of size 0.1
};

class ColliderScaleTest : public PhysicsTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScaleTest, SizeFollowsTheWorldScale) {
  Ground();
  auto& parent = scene.CreateObject("Parent");
  parent.transform().SetLocalScale({1, 2, 1});
  auto& bit = BoxBit({0, 0.5f, 0}, 0.1f);
  bit.transform().SetParent(&parent.transform());
  bit.transform().SetLocalScale(GetParam().scale);
  Seconds(2);
  EXPECT_NEAR(Pos(bit).y, GetParam().expectedRestHeight, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ColliderScaleTest,
                         testing::Values(ScaleCase{{1, 0.5f, 1}, 0.05f},     // lossy y = 1
                                         ScaleCase{{1, 1, 1}, 0.1f},         // lossy y = 2
                                         ScaleCase{{3, 0.25f, 3}, 0.025f},   // lossy y = 0.5
                                         ScaleCase{{1, -0.5f, 1}, 0.05f}));  // mirrored

TEST_F(PhysicsTest, RadiusChangedAtRunTimeTakesEffectAtTheNextStep) {
  Ground();
  auto& ball = SphereBit({0, 0.05f, 0}, 0.05f);
  Seconds(0.5);
  EXPECT_NEAR(Pos(ball).y, 0.05f, 2e-3f);
  ball.GetComponent<engine::SphereCollider>()->SetRadius(0.1f);
  Seconds(1);
  EXPECT_NEAR(Pos(ball).y, 0.1f, 2e-3f);
}

TEST_F(PhysicsTest, MovedStaticColliderCarriesItsNewPose) {
  auto& ground = Ground();
  auto& ball = SphereBit({0, 0.05f, 0}, 0.05f);
  Seconds(3);
  ASSERT_TRUE(Body(ball).IsSleeping());
  ground.transform().SetPosition({0, -0.5f, 0});  // the top drops to -0.4
  Seconds(1);
  EXPECT_FALSE(Body(ball).IsSleeping());
  EXPECT_NEAR(Pos(ball).y, -0.35f, 3e-3f);
}

TEST_F(PhysicsTest, CapsuleDirectionChoosesItsLongAxis) {
  Ground();
  struct Case {
    int direction;
    float restHeight;
  };
  std::vector<std::pair<engine::SceneObject*, float>> bits;
  int i = 0;
  for (Case c : {Case{0, 0.05f}, Case{2, 0.05f}}) {
    auto& o = scene.CreateObject("Capsule");
    o.transform().SetPosition({static_cast<float>(i++), c.restHeight, 0});
    auto& cap = o.AddComponent<engine::CapsuleCollider>();
    cap.SetRadius(0.05f);
    cap.SetHeight(0.3f);
    cap.SetDirection(c.direction);
    o.AddComponent<engine::Rigidbody>();
    bits.push_back({&o, c.restHeight});
  }
  // Along x or z it lies on its side (standing on a cap would topple).
  Seconds(2);
  for (auto& [o, h] : bits) EXPECT_NEAR(Pos(*o).y, h, 3e-3f);
}

TEST_F(PhysicsTest, RemovingTheRigidbodyLeavesItsCollidersStatic) {
  Ground();
  auto& bit = BoxBit({0, 1, 0}, 0.1f);
  Frames(5);
  float y = Pos(bit).y;
  scene.Destroy(*bit.GetComponent<engine::Rigidbody>());
  Frames(30);
  EXPECT_FLOAT_EQ(Pos(bit).y, y);
  // The former bit hangs in the air as a static box and catches a ball dropped on it.
  auto& ball = SphereBit({0, y + 0.5f, 0}, 0.02f);
  Seconds(1);
  EXPECT_NEAR(Pos(ball).y, y + 0.05f + 0.02f, 3e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ColliderReparentedUnderABodyBecomesPartOfIt) {
  auto& body = SphereBit({0, 2, 0}, 0.05f, "Body");
  Body(body).SetUseGravity(false);
  auto& part = scene.CreateObject("Part");
  part.transform().SetPosition({0.5f, 2, 0});
  auto& box = part.AddComponent<engine::BoxCollider>();
  box.SetSize({0.1f, 0.1f, 0.1f});
  Frames(2);
  ASSERT_EQ(box.attachedRigidbody(), nullptr);
  part.transform().SetParent(&body.transform());
  Body(body).SetVelocity({0, 0, 1});
  Frames(3);
  EXPECT_EQ(box.attachedRigidbody(), &Body(body));
  part.transform().SetParent(nullptr);
  Frames(2);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  // Left behind where it was let go, while the body flies on.
  float z = part.transform().position().z;
  Frames(10);
  EXPECT_FLOAT_EQ(part.transform().position().z, z);
  EXPECT_GT(Pos(body).z, z + 0.1f);
}

TEST_F(PhysicsTest, IsTriggerChangedAtRunTimeTakesEffectAtTheNextStep) {
  struct Case {
    bool onBody;  // the switched collider is the falling body's own, else the static floor's
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    auto& floor = Ground(0);
    floor.AddComponent<ContactLog>();
    auto& bit = BoxBit({0, 0.3f, 0}, 0.1f, "Switched");
    Seconds(1);
    ASSERT_NEAR(Pos(bit).y, 0.05f, 2e-3f) << c.onBody;
    auto& switched = c.onBody ? *bit.GetComponent<engine::Collider>() : *floor.GetComponent<engine::Collider>();
    switched.SetIsTrigger(true);
    Seconds(0.5);
    // No longer held up: it falls through and the floor reports the overlap as a trigger.
    EXPECT_LT(Pos(bit).y, -0.5f) << c.onBody;
    EXPECT_EQ(floor.GetComponent<ContactLog>()->Count("TriggerEnter"), 1) << c.onBody;
    switched.SetIsTrigger(false);
    scene.Destroy(floor);
    scene.Destroy(bit);
    Frames(1);
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CapsulesDroppedAcrossEachOtherComeToRestOnTheGround) {
  // Two thin capsules land crossed: they tumble apart, and each comes to rest rather than rolling on.
  Ground();
  std::vector<engine::Rigidbody*> bodies;
  for (auto [position, euler] :
       {std::pair{Vector3{0, 0.05f, 0}, Vector3{10, 20, 80}}, std::pair{Vector3{0, 0.09f, 0}, Vector3{90, 0, 0}}}) {
    auto& o = scene.CreateObject("Rod");
    o.transform().SetPositionAndRotation(position, engine::Quaternion::Euler(euler));
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.015f);
    capsule.SetHeight(0.058f);
    bodies.push_back(&o.AddComponent<engine::Rigidbody>());
  }
  for (int i = 0; i < 250; ++i) scene.RunFrame(0.02f);
  for (engine::Rigidbody* body : bodies) {
    EXPECT_TRUE(body->IsSleeping()) << body->velocity().magnitude();
    EXPECT_LT(Vector3::Distance(body->transform().position(), Vector3::zero()), 0.3f) << "it did not roll away";
  }
}

}  // namespace
}  // namespace physics_test
