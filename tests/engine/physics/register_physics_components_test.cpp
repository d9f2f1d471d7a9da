/*
 * Checks that physics components described in JSON templates come out of instantiation with the
 * written values and then work in the simulation. Registration comes first, then a template is
 * parsed and instantiated, its components are looked up and compared field by field, and frames
 * are run to see the bodies and joints act. Pointers are asserted before they are used, so a
 * component that was not created ends the test instead of crashing it.
 */
#include "engine/physics/register_physics_components.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/object_template.hpp"
#include "engine/physics/joint.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, TemplatesCarryBodiesAndCollidersWithTheirFields) {
  engine::RegisterPhysicsComponents();
  engine::RegisterPhysicsComponents();  // a second call changes nothing
  // One body and three kinds of collider share a single object, so the test also covers several
  // collider types attaching to the same Rigidbody.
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
  // The direction is an axis index, so it is compared as an integer.
  EXPECT_EQ(capsule->direction(), 2);
  // The instance takes part in the simulation: a kinematic body holds its pose.
  Frames(5);
  // Gravity is off as well as the body being kinematic, so the height must match the template's
  // 0.5 exactly.
  EXPECT_FLOAT_EQ(o->transform().position().y, 0.5f);
  // The attachment is checked after frames have run, once the world has had the chance to build
  // the body.
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  EXPECT_EQ(box->attachedRigidbody(), rb);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Three joints on Lower name Upper by a reference inside the template. Instantiation has to turn
// that name into the Rigidbody of the new Upper, not merely find its object.
TEST_F(PhysicsTest, TemplatesCarryJointsWithTheirFields) {
  engine::RegisterPhysicsComponents();
  engine::ObjectTemplate figure("Test/PhysicsFigure", nlohmann::json::parse(R"({
    "name": "Figure",
    "children": [
      {"name": "Upper", "position": [0, 1, 0],
       "components": [{"type": "SphereCollider", "radius": 0.02}, {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Lower", "position": [0, 0.9, 0],
       "components": [
         {"type": "SphereCollider", "radius": 0.02}, {"type": "Rigidbody"},
         {"type": "HingeJoint", "connectedBody": {"ref": "Upper"}, "anchor": [0, 0.1, 0], "axis": [0, 0, 1],
          "useLimits": true, "minAngle": -10, "maxAngle": 120, "enableCollision": true},
         {"type": "BallSocketJoint", "connectedBody": {"ref": "Upper"}, "axis": [0, -1, 0], "swingAxis": [1, 0, 0],
          "twistLimit": 15, "swing1Limit": 30, "swing2Limit": 60, "autoConfigureConnectedAnchor": false,
          "connectedAnchor": [0, -0.1, 0]},
         {"type": "FixedJoint", "connectedBody": {"ref": "Upper"}}]}
    ]})"));
  engine::SceneObject* o = engine::AssetDatabase::Instance().Instantiate(figure);
  ASSERT_NE(o, nullptr);
  // Instantiate returns the Figure root, so the two bodies are reached as its children.
  engine::SceneObject& upper = o->transform().Find("Upper")->gameObject();
  engine::SceneObject& lower = o->transform().Find("Lower")->gameObject();
  auto* hinge = lower.GetComponent<engine::HingeJoint>();
  auto* ball = lower.GetComponent<engine::BallSocketJoint>();
  auto* fixed = lower.GetComponent<engine::FixedJoint>();
  ASSERT_TRUE(hinge && ball && fixed);
  // The three pointers have different types, and a braced list needs one common type, hence the
  // casts to the base class.
  for (engine::Joint* joint :
       {static_cast<engine::Joint*>(hinge), static_cast<engine::Joint*>(ball), static_cast<engine::Joint*>(fixed)})
    EXPECT_EQ(joint->connectedBody().get(), &Body(upper));
  // The anchor is local to Lower: 0.9 + 0.1 = 1.0 puts the hinge point at the position of Upper.
  EXPECT_EQ(hinge->anchor(), Vector3(0, 0.1f, 0));
  EXPECT_EQ(hinge->axis(), Vector3(0, 0, 1));
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_FLOAT_EQ(hinge->minAngle(), -10);
  EXPECT_FLOAT_EQ(hinge->maxAngle(), 120);
  EXPECT_TRUE(hinge->enableCollision());
  EXPECT_EQ(ball->axis(), Vector3(0, -1, 0));
  EXPECT_EQ(ball->swingAxis(), Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(ball->twistLimit(), 15);
  EXPECT_FLOAT_EQ(ball->swing1Limit(), 30);
  EXPECT_FLOAT_EQ(ball->swing2Limit(), 60);
  EXPECT_FALSE(ball->autoConfigureConnectedAnchor());
  // This one is local to Upper, so 1.0 - 0.1 = 0.9 meets the position of Lower. Auto configuration
  // is off, so the written value has to survive.
  EXPECT_EQ(ball->connectedAnchor(), Vector3(0, -0.1f, 0));
  // The fixed joint's JSON sets neither field, so these two checks pin the defaults: no collision
  // between the joined bodies, and an automatic connected anchor.
  EXPECT_FALSE(fixed->enableCollision());
  EXPECT_TRUE(fixed->autoConfigureConnectedAnchor());
  // Instantiated, they hold the lower body to the kinematic upper one.
  Frames(30);
  EXPECT_TRUE(hinge->isHolding() && ball->isHolding() && fixed->isHolding());
  // Lower is not kinematic, so staying within a millimetre of 0.9 depends on the joints carrying
  // it.
  EXPECT_NEAR(Pos(lower).y, 0.9f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
