#include "engine/physics/register_physics_components.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/object_template.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, TemplatesCarryBodiesAndCollidersWithTheirFields) {
  engine::RegisterPhysicsComponents();
  engine::RegisterPhysicsComponents();  // a second call changes nothing
  engine::ObjectTemplate bit("Test/PhysicsBit", nlohmann::json::parse(R"({
    "name": "Bit", "layer": 9, "position": [0, 0.5, 0],
    "components": [
      {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "detectCollisions": false, "useGravity": false,
       "drag": 0.5, "angularDrag": 0.25},
      {"type": "BoxCollider", "center": [0, 0.1, 0], "isTrigger": true, "size": [0.1, 0.2, 0.3]},
      {"type": "SphereCollider", "center": [0.1, 0, 0], "radius": 0.07},
      {"type": "CapsuleCollider", "radius": 0.02, "height": 0.3, "direction": 2}
    ]})"));
  engine::SceneObject* o = engine::AssetDatabase::Instance().Instantiate(bit);
  ASSERT_NE(o, nullptr);
  auto* rb = o->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(rb->detectCollisions());
  EXPECT_FALSE(rb->useGravity());
  EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.25f);
  auto* box = o->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->center(), Vector3(0, 0.1f, 0));
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), Vector3(0.1f, 0.2f, 0.3f));
  auto* sphere = o->GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->radius(), 0.07f);
  EXPECT_EQ(sphere->center(), Vector3(0.1f, 0, 0));
  auto* capsule = o->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(capsule->height(), 0.3f);
  EXPECT_EQ(capsule->direction(), 2);
  // The instance takes part in the simulation: a kinematic body holds its pose.
  Frames(5);
  EXPECT_FLOAT_EQ(o->transform().position().y, 0.5f);
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  EXPECT_EQ(box->attachedRigidbody(), rb);
}

}  // namespace
}  // namespace physics_test
