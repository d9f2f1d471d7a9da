/*
 * Checks how rigid bodies move: gravity, force modes, drag, sleep, kinematic switching,
 * teleporting, nesting and collision detection. Tests set a body up, run frames and compare its
 * pose or velocity with values worked out from the fixed step of 0.02 s. Transforms and bodies
 * influence each other in both directions: a dynamic body writes its simulated pose to the
 * transform, while a kinematic body follows it, and game code can move either. Where a test needs
 * an exact number of steps it runs frames as long as one step.
 */
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using engine::ForceMode;

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndDrivesItsTransform) {
  auto& bit = SphereBit({0, 10, 0}, 0.05f);
  Frames(30);  // 0.5 s = 25 steps
  // The exact fall is 1.226. Stepping gives 9.81 * 0.02² * (25 * 26 / 2) = 1.275, so the
  // difference of 0.049 fits the tolerance of 0.06.
  const float t = 25 * 0.02f;
  // Semi-implicit Euler falls a little further than the exact 0.5 g t².
  EXPECT_NEAR(Pos(bit).y, 10 - 0.5f * 9.81f * t * t, 0.06f);
  EXPECT_NEAR(Body(bit).velocity().y, -9.81f * t, 0.05f);
  EXPECT_FLOAT_EQ(Pos(bit).x, 0);
}

TEST_F(PhysicsTest, UseGravityOffKeepsTheBodyStill) {
  auto& bit = SphereBit({0, 10, 0}, 0.05f);
  Body(bit).SetUseGravity(false);
  Frames(30);
  EXPECT_FLOAT_EQ(Pos(bit).y, 10);
}

struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step, mass 2, vector (4, 0, 0)
};

class ForceModeTest : public PhysicsTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, EachModeChangesVelocityByItsRule) {
  auto& bit = SphereBit({0, 10, 0}, 0.05f);
  Body(bit).SetUseGravity(false);
  Body(bit).SetMass(2);
  Frames(1);  // builds the body
  Body(bit).AddForce({4, 0, 0}, GetParam().mode);
  scene.RunFrame(0.02f);
  EXPECT_NEAR(Body(bit).velocity().x, GetParam().expectedSpeed, 1e-4f);
  // A continuous force acts for one step only.
  scene.RunFrame(0.02f);
  EXPECT_NEAR(Body(bit).velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// Force divides by the mass and multiplies by the step: 4 / 2 * 0.02 = 0.04. Acceleration skips
// the mass (0.08), Impulse skips the step (2), and VelocityChange skips both (4).
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         testing::Values(ForceCase{ForceMode::Force, 4.0f / 2 * 0.02f},
                                         ForceCase{ForceMode::Acceleration, 4.0f * 0.02f},
                                         ForceCase{ForceMode::Impulse, 4.0f / 2},
                                         ForceCase{ForceMode::VelocityChange, 4.0f}));

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
  auto& bit = BoxBit({0, 5, 0}, 0.1f);
  Body(bit).SetIsKinematic(true);
  Frames(5);
  EXPECT_FLOAT_EQ(Pos(bit).y, 5);
  Body(bit).AddForce({0, 100, 0}, ForceMode::VelocityChange);
  // The force must leave no trace while the transform change is followed, so x becomes 1 and y
  // stays at 5.
  bit.transform().SetPosition({1, 5, 0});
  Frames(5);
  EXPECT_FLOAT_EQ(Pos(bit).x, 1);
  EXPECT_FLOAT_EQ(Pos(bit).y, 5);
}

TEST_F(PhysicsTest, KinematicBodyMovedThroughItsParentPushesADynamicBody) {
  Ground();
  auto& holder = scene.CreateObject("Holder");
  auto& pusher = BoxBit({-0.3f, 0.1f, 0}, 0.2f, "Pusher");
  pusher.transform().SetParent(&holder.transform());
  Body(pusher).SetIsKinematic(true);
  auto& ball = SphereBit({0, 0.05f, 0}, 0.05f);
  Frames(5);
  for (int i = 0; i < 30; ++i) {
    // Just the holder moves. The pusher's local pose stays the same, so the world has to notice
    // that its world pose changed through the parent.
    holder.transform().Translate({0.02f, 0, 0});
    scene.RunFrame(0.02f);
  }
  // The pusher's face ended at x = -0.3 + 0.6 + 0.1 = 0.4: the ball was shoved past it.
  EXPECT_GT(Pos(ball).x, 0.4f);
}

TEST_F(PhysicsTest, SwitchingKinematicToDynamicKeepsThePoseAndWakesTheBody) {
  auto& bit = BoxBit({0, 3, 0}, 0.1f);
  Body(bit).SetIsKinematic(true);
  bit.transform().SetEulerAngles({0, 30, 0});
  Frames(5);
  Body(bit).SetIsKinematic(false);
  scene.RunFrame(0.02f);
  // One step of gravity drops the body 9.81 * 0.02² = 0.004. Together the two checks show that it
  // started from its kinematic pose and is already falling.
  EXPECT_NEAR(Pos(bit).y, 3, 0.01f);
  EXPECT_LT(Pos(bit).y, 3);
  EXPECT_FALSE(Body(bit).IsSleeping());
  EXPECT_NEAR(bit.transform().eulerAngles().y, 30, 0.01f);
  // And back: it stops where it is.
  Frames(10);
  Body(bit).SetIsKinematic(true);
  // The frame lets the switch take effect before the height is sampled as the reference.
  Frames(1);
  float y = Pos(bit).y;
  Frames(10);
  EXPECT_FLOAT_EQ(Pos(bit).y, y);
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesTheWorldAndComesBackAtItsNewPoseAtRest) {
  Ground();
  auto& bit = BoxBit({0, 2, 0}, 0.1f);
  Frames(20);
  // Makes sure there is a real falling speed to lose, otherwise the check for rest after
  // reactivation would prove nothing.
  ASSERT_LT(Body(bit).velocity().y, -1);
  int withBit = world.objectCount();
  bit.SetActive(false);
  Frames(2);
  EXPECT_EQ(world.objectCount(), withBit - 1);
  bit.transform().SetPosition({3, 0.05f, 0});
  bit.SetActive(true);
  Frames(1);
  EXPECT_EQ(world.objectCount(), withBit);
  // The tolerance leaves room for one step of gravity, 9.81 * 0.02 = 0.196, but not for the old
  // falling speed.
  EXPECT_NEAR(Body(bit).velocity().magnitude(), 0, 0.25f);
  Seconds(1);
  EXPECT_NEAR(Pos(bit).x, 3, 1e-3f);
  // Half of the 0.1 box above a floor at 0 gives a resting height of 0.05.
  EXPECT_NEAR(Pos(bit).y, 0.05f, 2e-3f);
}

TEST_F(PhysicsTest, SleepAndWakeUp) {
  auto& bit = SphereBit({0, 2, 0}, 0.05f);
  Frames(3);
  Body(bit).Sleep();
  EXPECT_TRUE(Body(bit).IsSleeping());
  float y = Pos(bit).y;
  Frames(10);
  // Gravity is still on, so an exactly unchanged height shows that a sleeping body is not stepped.
  EXPECT_FLOAT_EQ(Pos(bit).y, y);
  Body(bit).WakeUp();
  Frames(10);
  EXPECT_FALSE(Body(bit).IsSleeping());
  EXPECT_LT(Pos(bit).y, y);
}

class DragTest : public PhysicsTest, public testing::WithParamInterface<float> {};

// The undamped body is a control: it shows that any loss of speed comes from drag. The two start 5
// apart and move in parallel, so they never touch.
TEST_P(DragTest, SlowsABodyAtTheSameRateWhateverTheStep) {
  auto& slow = SphereBit({0, 0, 0}, 0.05f, "Slow");
  auto& free = SphereBit({0, 0, 5}, 0.05f, "Free");
  for (auto* o : {&slow, &free}) {
    Body(*o).SetUseGravity(false);
    Body(*o).SetVelocity({1, 0, 0});
  }
  Body(slow).SetDrag(2);
  scene.RunFrame(0.02f);  // one step at the default length builds the bodies
  scene.time.fixedDeltaTime = GetParam();
  const float h = GetParam();
  // Rounds because the float quotient can land just under a whole number, where truncation would
  // lose a step.
  const int steps = static_cast<int>(std::lround(1.0f / h));
  for (int i = 0; i < steps; ++i) scene.RunFrame(h);
  EXPECT_NEAR(Body(free).velocity().x, 1, 1e-4f);
  // Each step divides the speed by (1 + h drag): about e^-2 after one second, whatever the step.
  const float afterFirstStep = 1.0f / (1.0f + 0.02f * 2);
  // The first step ran at 0.02, so its factor 1 / 1.04 = 0.962 is kept apart. For h = 0.05 the
  // rest is 1.1^-20 = 0.149, giving 0.143 against e^-2 = 0.135.
  EXPECT_NEAR(Body(slow).velocity().x, afterFirstStep * std::pow(1.0f + h * 2, -static_cast<float>(steps)), 1e-3f);
  EXPECT_NEAR(Body(slow).velocity().x, std::exp(-2.0f), 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Steps, DragTest, testing::Values(0.02f, 0.005f, 0.05f));

TEST_F(PhysicsTest, DynamicBodyMovedByGameCodeIsTeleported) {
  auto& bit = SphereBit({0, 2, 0}, 0.05f);
  Body(bit).SetUseGravity(false);
  Frames(2);
  // The body has already been simulated by now, so its own pose must not overwrite the new one.
  // Gravity is off, so nothing else moves it.
  bit.transform().SetPosition({5, 6, 7});
  Frames(2);
  EXPECT_NEAR(Pos(bit).x, 5, 1e-5f);
  EXPECT_NEAR(Pos(bit).y, 6, 1e-5f);
  EXPECT_NEAR(Pos(bit).z, 7, 1e-5f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, NestedDynamicBodiesEachKeepTheirOwnSimulatedPose) {
  // A ragdoll-like chain: each link is a body of its own under the previous one, created
  // children first so that the bodies' order differs from the hierarchy's.
  auto& head = SphereBit({1, 2, 0}, 0.05f, "Head");
  auto& spine = SphereBit({0.5f, 2, 0}, 0.05f, "Spine");
  auto& hips = SphereBit({0, 2, 0}, 0.05f, "Hips");
  // The expectations rely on parenting keeping world positions; if local ones were kept, the spine
  // would start at y = 4.
  spine.transform().SetParent(&hips.transform());
  head.transform().SetParent(&spine.transform());
  Body(spine).SetUseGravity(false);  // hangs still while its parent falls
  Body(head).SetVelocity({0, 0, 1});
  Seconds(0.5);
  EXPECT_LT(Pos(hips).y, 1.0f);
  EXPECT_NEAR(Pos(spine).x, 0.5f, 1e-4f);
  // The hips fall about 1.2 in the meantime. A child that inherited this motion would sink too, so
  // the check separates simulated poses from hierarchy motion.
  EXPECT_NEAR(Pos(spine).y, 2, 1e-4f);
  EXPECT_NEAR(Pos(head).x, 1, 1e-4f);
  EXPECT_LT(Pos(head).y, 1.0f);
  EXPECT_NEAR(Pos(head).z, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, GravitySwitchedOnAtRunTimeWakesAHoveringBody) {
  auto& bit = SphereBit({0, 2, 0}, 0.05f);
  Body(bit).SetUseGravity(false);
  Seconds(3);
  // Confirms that the hovering body fell asleep by itself; without that, the later checks would
  // not test waking.
  ASSERT_TRUE(Body(bit).IsSleeping());
  Body(bit).SetUseGravity(true);
  Seconds(0.5);
  EXPECT_FALSE(Body(bit).IsSleeping());
  EXPECT_LT(Pos(bit).y, 1);
}

class AngularDragTest : public PhysicsTest, public testing::WithParamInterface<float> {};

TEST_P(AngularDragTest, SpinKeepsItsAxisAndSlowsByTheAngularDrag) {
  const float drag = GetParam();
  auto& bit = SphereBit({0, 2, 0}, 0.05f);
  Body(bit).SetUseGravity(false);
  Body(bit).SetAngularDrag(drag);
  Body(bit).SetAngularVelocity({0, 3, 0});
  for (int i = 0; i < 50; ++i) scene.RunFrame(0.02f);
  // Each step divides the spin by (1 + h angularDrag).
  const float expected = 3 * std::pow(1.0f + 0.02f * drag, -50.0f);
  const Vector3 w = Body(bit).angularVelocity();
  EXPECT_NEAR(w.y, expected, 2e-3f);
  EXPECT_NEAR(w.x, 0, 1e-4f);
  EXPECT_NEAR(w.z, 0, 1e-4f);
  // The transform turned about y only, by the integral of the spin.
  float turned = 0;
  // The exponent starts at 1 because a step slows the spin before turning the body. Without drag
  // the total is 3 rad = 172 degrees, still under the 180 at which an angle between rotations
  // folds back.
  for (int i = 0; i < 50; ++i) turned += 3 * std::pow(1.0f + 0.02f * drag, -static_cast<float>(i + 1)) * 0.02f;
  const float degrees = turned * 180.0f / 3.14159265f;
  EXPECT_NEAR(engine::Quaternion::Angle(bit.transform().rotation(), engine::Quaternion::identity()), degrees, 0.5f);
  EXPECT_NEAR(bit.transform().up().y, 1, 1e-4f);
  EXPECT_FLOAT_EQ(Pos(bit).y, 2);
}

INSTANTIATE_TEST_SUITE_P(Drags, AngularDragTest, testing::Values(0.0f, 2.0f));

TEST_F(PhysicsTest, DetectCollisionsOffLetsTheBodyPassThroughUntilSwitchedBackOn) {
  Ground(0);
  Ground(-1);
  auto& volume = TriggerBox({0, -0.5f, 0}, {1, 0.2f, 1});
  auto& volumeLog = volume.AddComponent<ContactLog>();
  auto& bit = BoxBit({0, 0.5f, 0}, 0.1f);
  Body(bit).SetDetectCollisions(false);
  auto& bitLog = bit.AddComponent<ContactLog>();
  // The count bounds the loop if the box gets stuck. Stopping just past -0.8 leaves it above
  // -0.95, its resting height on the lower floor, so detection returns before it reaches that
  // floor.
  for (int i = 0; i < 100 && Pos(bit).y > -0.8f; ++i) scene.RunFrame(0.02f);
  // It fell through the ground and the volume without touching or reporting anything.
  ASSERT_LT(Pos(bit).y, -0.8f);
  EXPECT_TRUE(bitLog.entries.empty());
  EXPECT_TRUE(volumeLog.entries.empty());
  Body(bit).SetDetectCollisions(true);
  Seconds(1);
  EXPECT_NEAR(Pos(bit).y, -1 + 0.05f, 2e-3f);
  // Exactly one contact: the lower floor counts and the upper one, passed earlier, does not.
  EXPECT_EQ(bitLog.Count("CollisionEnter"), 1);
}

}  // namespace
}  // namespace physics_test
