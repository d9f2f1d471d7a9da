/*
 * Gives the physics bad values, such as degenerate sizes, zero scale, NaN poses, forces that are
 * not finite and useless masses, and checks that the simulation carries on. Each test starts a log
 * capture, builds a small scene through the fixture, runs it for some frames and then counts the
 * messages that contain the object's quoted name. Most counts are exact, so a problem reported
 * again at every step fails just as a silent one does. Positions and velocities then show which
 * value was used in place of the bad one, or that it was ignored.
 */
#include <gtest/gtest.h>

#include <limits>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// The name becomes the suffix of the test's name, so it must be unique within the suite and made
// of letters, digits or underscores.
struct SizeCase {
  const char* name;
  Vector3 size;
};

class DegenerateBoxTest : public PhysicsTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(DegenerateBoxTest, IsLoggedWithItsNameAndSimulatedAsATinyBox) {
  testing_support::LogCapture log;
  Ground();
  auto& bad = BoxBit({0, 0.5f, 0}, 0.1f, "BadBox");
  // The size is replaced before the first frame runs, so the box is never stepped with its
  // original one.
  bad.GetComponent<engine::BoxCollider>()->SetSize(GetParam().size);
  auto& good = SphereBit({1, 0.5f, 0}, 0.05f, "GoodBall");
  Seconds(1);
  EXPECT_EQ(log.Count("\"BadBox\""), 1u);
  EXPECT_TRUE(Pos(bad).IsFinite());
  EXPECT_GT(Pos(bad).y, -0.01f);  // still caught by the ground
  // The ground's top is at y = 0. A box still 0.1 high rests with its centre at 0.05, and one
  // lying on its collapsed side rests close to 0; both fall between the bounds.
  EXPECT_LT(Pos(bad).y, 0.06f);
  // The healthy ball rests at its own radius, so the bad box has not disturbed the rest of the
  // scene.
  EXPECT_NEAR(Pos(good).y, 0.05f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DegenerateBoxTest,
                         testing::Values(SizeCase{"zero", {0, 0.1f, 0.1f}}, SizeCase{"negative", {0.1f, -0.1f, 0.1f}},
                                         SizeCase{"nan", {0.1f, 0.1f, NaN}}, SizeCase{"infinite", {Inf, 0.1f, 0.1f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, DegenerateSphereAndCapsuleAreLoggedOnceAndKeepRunning) {
  testing_support::LogCapture log;
  Ground();
  auto& ball = SphereBit({0, 0.5f, 0}, 0, "FlatBall");
  auto& capsule = scene.CreateObject("BadCapsule");
  capsule.transform().SetPosition({1, 0.5f, 0});
  auto& cap = capsule.AddComponent<engine::CapsuleCollider>();
  cap.SetRadius(-1);
  // 7 names no axis. Radius and direction are separate problems, which is why two messages are
  // expected for one object.
  cap.SetDirection(7);
  capsule.AddComponent<engine::Rigidbody>();
  Seconds(1);
  EXPECT_EQ(log.Count("\"FlatBall\""), 1u);
  EXPECT_EQ(log.Count("\"BadCapsule\""), 2u);  // radius and direction
  EXPECT_TRUE(Pos(ball).IsFinite());
  EXPECT_TRUE(Pos(capsule).IsFinite());
}

TEST_F(PhysicsTest, ZeroScaleIsLoggedAndSimulated) {
  testing_support::LogCapture log;
  Ground();
  auto& bit = BoxBit({0, 0.5f, 0}, 0.1f, "Squashed");
  // The collider's own size stays valid; only its product with the scale is zero in height.
  bit.transform().SetLocalScale({1, 0, 1});
  Seconds(1);
  EXPECT_EQ(log.Count("\"Squashed\""), 1u);
  EXPECT_TRUE(Pos(bit).IsFinite());
}

TEST_F(PhysicsTest, NaNPositionIsLoggedAndTheBodyKeepsItsLastPose) {
  testing_support::LogCapture log;
  Ground();
  auto& bad = BoxBit({0, 0.05f, 0}, 0.1f, "Lost");
  auto& neighbour = BoxBit({0.2f, 0.05f, 0}, 0.1f, "Neighbour");
  // The boxes come to rest first, so there is a good pose to return to when NaN is written.
  Seconds(0.5);
  bad.transform().SetPosition({NaN, 0, 0});
  Seconds(0.5);
  EXPECT_GE(log.Count("\"Lost\""), 1u);
  EXPECT_TRUE(Pos(bad).IsFinite());
  EXPECT_NEAR(Pos(bad).x, 0, 1e-3f);
  EXPECT_NEAR(Pos(neighbour).x, 0.2f, 1e-3f);
  EXPECT_NEAR(Pos(neighbour).y, 0.05f, 1e-3f);
}

TEST_F(PhysicsTest, NaNPositionOnAStaticColliderKeepsItsLastPose) {
  testing_support::LogCapture log;
  auto& ground = Ground();
  // The new name is what the log count below looks for.
  ground.name = "BadGround";
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(0.5);
  ground.transform().SetPosition({0, NaN, 0});
  Seconds(0.5);
  EXPECT_EQ(log.Count("\"BadGround\""), 1u);
  // The box still rests at 0.05, so the ground's collider stayed where it was.
  EXPECT_NEAR(Pos(bit).y, 0.05f, 1e-3f);
}

TEST_F(PhysicsTest, NonFiniteForceAndVelocityAreLoggedAndIgnored) {
  testing_support::LogCapture log;
  auto& bit = SphereBit({0, 1, 0}, 0.05f, "Pushed");
  Body(bit).SetUseGravity(false);
  Frames(2);
  Body(bit).AddForce({NaN, 0, 0});
  Body(bit).AddForce({0, Inf, 0}, engine::ForceMode::Impulse);
  Body(bit).SetVelocity({0, NaN, 0});
  Body(bit).SetAngularVelocity({Inf, 0, 0});
  // A valid push follows the four bad ones. It must be applied in full and add no message, which
  // gives four messages and a velocity of 1 along x.
  Body(bit).AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
  Frames(3);
  EXPECT_EQ(log.Count("\"Pushed\""), 4u);
  EXPECT_NEAR(Body(bit).velocity().x, 1, 1e-5f);
  EXPECT_FLOAT_EQ(Body(bit).velocity().y, 0);
}

// Two finite pushes that add up past the largest float are dropped; the body goes on as before.
TEST_F(PhysicsTest, PushesAddingUpToNoFiniteVelocityAreLoggedAndIgnored) {
  testing_support::LogCapture log;
  auto& bit = SphereBit({0, 1, 0}, 0.05f, "Overflowing");
  Body(bit).SetUseGravity(false);
  Frames(2);
  const float huge = std::numeric_limits<float>::max();
  // Each push is finite on its own, but the largest float added to itself is infinity. No frame
  // runs between them, so the overflow shows only when they are combined.
  Body(bit).AddForce({huge, 0, 0}, engine::ForceMode::VelocityChange);
  Body(bit).AddForce({huge, 0, 0}, engine::ForceMode::VelocityChange);
  Frames(2);
  EXPECT_EQ(log.Count("\"Overflowing\""), 1u);
  EXPECT_FLOAT_EQ(Body(bit).velocity().x, 0);
  Body(bit).AddForce({1, 0, 0}, engine::ForceMode::VelocityChange);
  Seconds(0.5);
  // At velocity 1 for half a second the ball moves about 0.5, which shows that the dropped pushes
  // left the body usable.
  EXPECT_NEAR(Pos(bit).x, 0.5f, 0.05f) << "still simulated";
  EXPECT_NEAR(Pos(bit).y, 1, 1e-4f);
}

struct MassCase {
  const char* name;
  float mass;
};

class BadMassTest : public PhysicsTest, public testing::WithParamInterface<MassCase> {};

TEST_P(BadMassTest, DynamicBodyIsLoggedOnceAndSimulatedWithMassOne) {
  testing_support::LogCapture log;
  auto& bit = SphereBit({0, 1, 0}, 0.05f, "Weightless");
  Body(bit).SetMass(GetParam().mass);
  Body(bit).SetUseGravity(false);
  Frames(2);
  // An impulse changes velocity by impulse / mass, so a final velocity of 3 shows a mass of 1; a
  // mass of 2, for example, would give 1.5.
  Body(bit).AddForce({3, 0, 0}, engine::ForceMode::Impulse);
  Frames(10);
  EXPECT_EQ(log.Count("\"Weightless\""), 1u);
  EXPECT_NEAR(Body(bit).velocity().x, 3, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Masses, BadMassTest,
                         testing::Values(MassCase{"zero", 0}, MassCase{"negative", -2}, MassCase{"nan", NaN}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, KinematicBodyWithMassZeroIsNotAProblem) {
  testing_support::LogCapture log;
  auto& bit = BoxBit({0, 1, 0}, 0.1f, "Platform");
  Body(bit).SetIsKinematic(true);
  // Mass zero is an error for a dynamic body, as the cases above show, but a kinematic one is not
  // moved by forces, so nothing is logged.
  Body(bit).SetMass(0);
  Frames(5);
  EXPECT_EQ(log.Count("\"Platform\""), 0u);
}

}  // namespace
}  // namespace physics_test
