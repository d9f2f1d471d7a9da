/*
 * Checks hinge, ball socket and fixed joints by letting jointed bodies fall, swing or spin and
 * measuring the outcome. Most tests hang a capsule rod from a kinematic hook: Hook and Rod build
 * the bodies, Join connects them, and Run steps the scene while recording the widest gap between
 * the two anchors. A small gap means the joint held, and TurnAboutZ tells where a limit stopped
 * the rod. A joint takes its rest pose at the first step that takes it in, so bodies are placed
 * before that step. Suites of faulty set-ups and faulty values also count the lines logged.
 */
#include "engine/physics/joint.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/mathf.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Step = 0.02f;
// The largest anchor gap accepted from a joint that holds; lengths here are in metres.
constexpr float Millimetre = 0.001f;

class JointTest : public PhysicsTest {
 protected:
  // A kinematic block at `position`, for joints to hang from.
  engine::Rigidbody& Hook(Vector3 position = {0, 1, 0}, const std::string& name = "Hook") {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<engine::BoxCollider>().SetSize({0.02f, 0.02f, 0.02f});
    auto& rb = o.AddComponent<engine::Rigidbody>();
    // Neither gravity nor the pull of the rod moves a kinematic body, so the joint hangs from a
    // fixed point.
    rb.SetIsKinematic(true);
    return rb;
  }
  // A rod 2 × halfLength long along x, centred at `position`.
  engine::SceneObject& Rod(Vector3 position, float halfLength = 0.1f, const std::string& name = "Rod") {
    auto& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.01f);
    capsule.SetHeight(halfLength * 2);
    // Direction 0 lays the capsule along x. At the default length the ends lie at x = -0.1 and
    // 0.1, which is why the tests use {-0.1, 0, 0} as the anchor for the rod's left end.
    capsule.SetDirection(0);
    o.AddComponent<engine::Rigidbody>();
    return o;
  }
  // No step runs in here, so the body, anchor and axis are all set before the joint is first taken
  // in. The default axis z suits hinges, as the rods fall in the xy plane; the ball socket tests
  // pass x, the rod's own length, as the twist axis.
  template <class J>
  J& Join(engine::SceneObject& o, engine::Rigidbody& to, Vector3 anchor, Vector3 axis = Vector3::forward()) {
    auto& joint = o.AddComponent<J>();
    joint.SetConnectedBody(to);
    joint.SetAnchor(anchor);
    joint.SetAxis(axis);
    return joint;
  }
  // World distance between the anchor carried by the joint's own body and the one carried by the
  // connected body. It stays near zero while the joint holds and grows once it lets go.
  static float Gap(const engine::Joint& joint) {
    return Vector3::Distance(joint.anchorPosition(), joint.connectedAnchorPosition());
  }
  // The rod's turn about world z, in degrees from +x (its rest direction).
  static float TurnAboutZ(const engine::SceneObject& rod) {
    const Vector3 along = rod.transform().rotation() * Vector3::right();
    // The result lies between -180 and 180, and a rod hanging straight down reads -90.
    return std::atan2(along.y, along.x) * engine::Mathf::Rad2Deg;
  }
  // Runs `seconds` of steps and returns the largest anchor gap seen.
  float Run(const engine::Joint& joint, float seconds) {
    float widest = 0;
    // Adding 0.5 rounds to the nearest step count. Without it, a quotient such as 0.3 / 0.02 that
    // comes out just under 15 would be cut to 14.
    for (int i = 0; i < static_cast<int>(seconds / Step + 0.5f); ++i) {
      scene.RunFrame(Step);
      widest = std::max(widest, Gap(joint));
    }
    return widest;
  }
};

TEST_F(JointTest, AHingedPendulumSwingsAboutItsAxisWithThePeriodOfItsLength) {
  // A rod hanging by its end on a hinge about z, let go 20 degrees off the vertical: it swings in
  // the xy plane with its end on the pivot and the period of a rod pendulum, 2π √(2L / 3g).
  engine::Rigidbody& hook = Hook();
  const float start = -70 * engine::Mathf::Deg2Rad;
  // The centre lies 0.1 from the pivot along the starting direction, so with the rotation below
  // the rod's left end sits exactly on the hook.
  auto& rod = Rod(Vector3(0, 1, 0) + Vector3(std::cos(start), std::sin(start), 0) * 0.1f);
  rod.transform().SetRotation(engine::Quaternion::Euler(0, 0, -70));
  // Drag would shrink the swing, and the period checked below holds for a swing of 20 degrees.
  Body(rod).SetAngularDrag(0);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  std::vector<float> crossings;  // times the rod passes the vertical going up towards +x
  float widest = 0, previous = TurnAboutZ(rod);
  for (int i = 1; i <= 200; ++i) {
    scene.RunFrame(Step);
    widest = std::max(widest, Gap(hinge));
    EXPECT_NEAR(Pos(rod).z, 0, 1e-4f);
    const float turn = TurnAboutZ(rod);
    // Only upward passes count, so neighbouring entries are a whole period apart; counting both
    // directions would give half periods.
    if (previous < -90 && turn >= -90) crossings.push_back(static_cast<float>(i) * Step);
    previous = turn;
  }
  EXPECT_TRUE(hinge.isHolding());
  EXPECT_LT(widest, Millimetre);
  ASSERT_GE(crossings.size(), 2u);
  // With 2L = 0.2 this gives 0.733 s, and 0.738 s after the factor for the 20 degree swing. The
  // four seconds simulated hold about five periods, and the tolerance of 0.03 leaves room for
  // crossing times known only to one step of 0.02.
  const float period = 2 * engine::Mathf::PI * std::sqrt(2 * 0.2f / (3 * 9.81f)) * 1.0076f;  // at 20 degrees
  EXPECT_NEAR(crossings[1] - crossings[0], period, 0.03f);
}

struct HingeLimitCase {
  const char* name;
  bool useLimits;
  // Degrees about the hinge axis, counted from the pose in which the joint first held, here the
  // level rod.
  float minAngle, maxAngle;
  float restTurn;  // where the released rod settles, degrees about z
};

class HingeLimitTest : public JointTest, public testing::WithParamInterface<HingeLimitCase> {};

TEST_P(HingeLimitTest, TheRodSettlesAtItsLimitOrHangsFree) {
  const HingeLimitCase& c = GetParam();
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  // Strong angular drag damps the swing, so the rod is close to rest when its angle is read after
  // four seconds.
  Body(rod).SetAngularDrag(5);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  hinge.SetUseLimits(c.useLimits);
  // The values are passed on as they are, even when min is above max: the case with 30 and -45 is
  // expected to rest at -45, as if the two were exchanged.
  hinge.SetMinAngle(c.minAngle);
  hinge.SetMaxAngle(c.maxAngle);
  EXPECT_LT(Run(hinge, 4), Millimetre);
  // A free rod falls asleep once it swings slowly, a few degrees either side of hanging straight.
  EXPECT_NEAR(TurnAboutZ(rod), c.restTurn, 5);
}

// Falling turns the rod negatively about z; the limits bound that turn.
INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         testing::Values(HingeLimitCase{"Free", false, -10, 10, -90},
                                         HingeLimitCase{"StopsAtMin", true, -30, 30, -30},
                                         HingeLimitCase{"HeldLevel", true, 0, 60, 0},
                                         HingeLimitCase{"WideOpen", true, -180, 180, -90},
                                         HingeLimitCase{"SwappedLimits", true, 30, -45, -45}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SwingCase {
  const char* name;
  // Swing1 bounds the turn about swingAxis, swing2 the turn about the axis across both it and the
  // twist axis. Falling turns the rod about z, so with swingAxis along y it is swing2 that stops
  // it: limits of 60 and 20 give a rest at -20.
  float swing1, swing2;
  Vector3 swingAxis;
  float restTurn;  // degrees about z
};

class BallSocketSwingTest : public JointTest, public testing::WithParamInterface<SwingCase> {};

TEST_P(BallSocketSwingTest, FallingIsBoundByTheSwingAboutTheAxisItTurnsAbout) {
  // The rod twists about x; falling turns it about z, which is swingAxis or the axis across.
  const SwingCase& c = GetParam();
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetAngularDrag(5);
  auto& joint = Join<engine::BallSocketJoint>(rod, hook, {-0.1f, 0, 0}, Vector3::right());
  joint.SetSwingAxis(c.swingAxis);
  joint.SetSwing1Limit(c.swing1);
  joint.SetSwing2Limit(c.swing2);
  EXPECT_LT(Run(joint, 4), Millimetre);
  EXPECT_NEAR(TurnAboutZ(rod), c.restTurn, 3);
  EXPECT_NEAR(Pos(rod).z, 0, 2e-3f) << "nothing pushed it sideways";
}

INSTANTIATE_TEST_SUITE_P(Swings, BallSocketSwingTest,
                         testing::Values(SwingCase{"AcrossBoundsIt", 60, 20, Vector3::up(), -20},
                                         SwingCase{"SwingAxisBoundsIt", 20, 60, Vector3::forward(), -20},
                                         SwingCase{"WiderAcross", 10, 40, Vector3::up(), -40}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JointTest, TheTwistIsBoundByItsLimit) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  // Without gravity the spin given below is the only thing that turns the rod.
  Body(rod).SetUseGravity(false);
  auto& joint = Join<engine::BallSocketJoint>(rod, hook, {-0.1f, 0, 0}, Vector3::right());
  joint.SetTwistLimit(25);
  // One step first, so that the joint is taken in at zero twist before the spin starts.
  scene.RunFrame(Step);
  // Left unbound and undamped, 3 rad/s over the two seconds below would turn the rod by 6 rad,
  // about 344 degrees.
  Body(rod).SetAngularVelocity({3, 0, 0});
  float widestTwist = 0;
  for (int i = 0; i < 100; ++i) {
    scene.RunFrame(Step);
    // The twist is read from where the rod's up direction points in the yz plane. The absolute
    // value below catches a rebound to the other side as well.
    const Vector3 up = rod.transform().rotation() * Vector3::up();
    widestTwist = std::max(widestTwist, std::fabs(std::atan2(up.z, up.y)) * engine::Mathf::Rad2Deg);
  }
  // The lower bound shows that the rod really reached its limit of 25; the upper one allows 5
  // degrees of overshoot.
  EXPECT_GT(widestTwist, 20);
  EXPECT_LT(widestTwist, 30);
  EXPECT_LT(Gap(joint), Millimetre);
}

TEST_F(JointTest, AFixedJointKeepsTwoFallingBodiesInTheirPose) {
  Ground();
  auto& left = Rod({0, 0.3f, 0}, 0.05f, "Left");
  auto& right = Rod({0.1f, 0.35f, 0}, 0.05f, "Right");
  right.transform().SetRotation(engine::Quaternion::Euler(0, 0, 30));
  auto& joint = right.AddComponent<engine::FixedJoint>();
  joint.SetConnectedBody(Body(left));
  // Rotation and offset are taken relative to the left rod before the first step, so the shared
  // fall and spin cancel out and only movement between the two rods shows.
  const engine::Quaternion relative =
      engine::Quaternion::Inverse(left.transform().rotation()) * right.transform().rotation();
  const Vector3 offset = left.transform().InverseTransformPoint(Pos(right));
  // Spinning one rod alone loads the joint, which has to carry the right rod along.
  Body(left).SetAngularVelocity({0, 0, 4});
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    scene.RunFrame(Step);
    widest = std::max(widest, Vector3::Distance(left.transform().InverseTransformPoint(Pos(right)), offset));
  }
  EXPECT_LT(widest, Millimetre);
  const engine::Quaternion now =
      engine::Quaternion::Inverse(left.transform().rotation()) * right.transform().rotation();
  EXPECT_LT(engine::Quaternion::Angle(now, relative), 2.5f) << "turned only by what the solver has not corrected";
  EXPECT_LT(Pos(left).y, 0.1f) << "the pair fell to the ground";
}

TEST_F(JointTest, AManualConnectedAnchorPullsTheBodyThere) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.5f, 1, 0});
  Body(rod).SetUseGravity(false);
  auto& joint = Join<engine::BallSocketJoint>(rod, hook, {-0.1f, 0, 0}, Vector3::right());
  // With automatic set-up off, the anchor given below is used instead of the place where the rod's
  // end happens to be.
  joint.SetAutoConfigureConnectedAnchor(false);
  // Given in the hook's own frame: the hook is at y = 1, so the target is (0, 0.95, 0). The rod's
  // end starts 0.4 m away along x.
  joint.SetConnectedAnchor({0, -0.05f, 0});
  Body(rod).SetDrag(5);
  // The returned widest gap is ignored because the joint starts far apart; only the gap at the end
  // counts.
  Run(joint, 3);
  EXPECT_LT(Gap(joint), Millimetre);
  EXPECT_NEAR(Vector3::Distance(joint.anchorPosition(), {0, 0.95f, 0}), 0, Millimetre);
}

TEST_F(JointTest, AnAutomaticConnectedAnchorIsWhereTheAnchorWasWhenTheJointFirstHeld) {
  engine::Rigidbody& hook = Hook({1, 2, 3});
  auto& rod = Rod({1.1f, 2, 3});
  auto& joint = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  EXPECT_FALSE(joint.isHolding()) << "taken in at the next step";
  scene.RunFrame(Step);
  EXPECT_TRUE(joint.isHolding());
  // The rod's anchor starts at 1.1 - 0.1 = 1 along x, right at the hook's centre, which is zero in
  // the hook's frame.
  EXPECT_NEAR(Vector3::Distance(joint.connectedAnchor(), {0, 0, 0}), 0, 1e-5f);
}

TEST_F(JointTest, FieldChangesTakeEffectAtTheNextStep) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetAngularDrag(5);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  hinge.SetUseLimits(true);
  hinge.SetMinAngle(-20);
  Run(hinge, 2);
  EXPECT_NEAR(TurnAboutZ(rod), -20, 3);
  // Angles still count from the first, level pose. Had the joint started again from the present
  // -20, the rod would end at -80 instead of -60.
  hinge.SetMinAngle(-60);
  Run(hinge, 3);
  EXPECT_NEAR(TurnAboutZ(rod), -60, 3) << "the new limit, from the same rest pose";
  // Clearing the connected body releases the rod. In 0.3 s it can fall about 0.44 m, well over the
  // 0.2 asked for.
  hinge.SetConnectedBody(nullptr);
  const float y = Pos(rod).y;
  Run(hinge, 0.3f);
  EXPECT_LT(Pos(rod).y, y - 0.2f) << "let go, it falls";
  EXPECT_FALSE(hinge.isHolding());
}

TEST_F(JointTest, DisablingLetsGoAndEnablingHoldsAgainInTheSameRestPose) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetAngularDrag(5);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  hinge.SetUseLimits(true);
  hinge.SetMinAngle(-20);
  Run(hinge, 1);
  hinge.SetEnabled(false);
  Run(hinge, 0.2f);
  EXPECT_FALSE(hinge.isHolding());
  EXPECT_GT(Gap(hinge), 0.05f);
  // Put back where it hung, the rod holds again from the frame it had.
  rod.transform().SetPositionAndRotation({0.1f, 1, 0}, engine::Quaternion::identity());
  // Placing the rod by its transform is not relied on to stop it, so the speed gained in the fall
  // is cleared before the joint holds again.
  Body(rod).SetVelocity(Vector3::zero());
  Body(rod).SetAngularVelocity(Vector3::zero());
  hinge.SetEnabled(true);
  EXPECT_LT(Run(hinge, 2), Millimetre);
  EXPECT_NEAR(TurnAboutZ(rod), -20, 3);
}

TEST_F(JointTest, ABodyThatLeavesTheWorldIsLetGoAndHeldWhenItComesBack) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  Run(hinge, 0.2f);
  hook.SetEnabled(false);
  Run(hinge, 0.3f);
  EXPECT_FALSE(hinge.isHolding());
  EXPECT_GT(Gap(hinge), 0.1f) << "the rod fell";
  // The hook returns at the rod's present anchor, so the joint closes with no gap to pull shut.
  hook.transform().SetPosition(hinge.anchorPosition());
  hook.SetEnabled(true);
  scene.RunFrame(Step);
  EXPECT_TRUE(hinge.isHolding());
}

TEST_F(JointTest, TwoKinematicBodiesHoldNothingUntilOneTurnsDynamic) {
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetIsKinematic(true);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  Run(hinge, 0.2f);
  EXPECT_FALSE(hinge.isHolding());
  // Moved by its transform while kinematic, the rod keeps the frame it was first held in.
  hook.transform().SetPosition({0, 1.5f, 0});
  rod.transform().SetPosition({0.1f, 1.5f, 0});
  Run(hinge, 0.1f);
  Body(rod).SetIsKinematic(false);
  EXPECT_LT(Run(hinge, 1), Millimetre);
  EXPECT_TRUE(hinge.isHolding());
  // The rod's centre is 0.1 from the pivot at y = 1.5, so any swing keeps it between 1.4 and 1.6;
  // a rod that fell for a second would be far below.
  EXPECT_NEAR(Pos(rod).y, 1.5f, 0.11f) << "hangs from the hook";
}

TEST_F(JointTest, JoinedBodiesDoNotCollideUnlessAskedTo) {
  // Two overlapping boxes joined by a ball socket meet only when the joint allows it.
  for (bool collide : {false, true}) {
    SCOPED_TRACE(collide);
    engine::Scene own;
    auto& physics = own.AddSystem<engine::PhysicsWorld>();
    // Without gravity the boxes stay together. They are 0.1 wide with centres 0.05 apart, so they
    // overlap from the start and only the joint's setting decides whether a contact is reported.
    physics.SetGravity(Vector3::zero());
    auto& a = own.CreateObject("A");
    a.AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    auto& bodyA = a.AddComponent<engine::Rigidbody>();
    auto& contacts = a.AddComponent<ContactLog>();
    auto& b = own.CreateObject("B");
    b.transform().SetPosition({0.05f, 0, 0});
    b.AddComponent<engine::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    b.AddComponent<engine::Rigidbody>();
    auto& joint = b.AddComponent<engine::BallSocketJoint>();
    joint.SetConnectedBody(bodyA);
    joint.SetEnableCollision(collide);
    for (int i = 0; i < 10; ++i) own.RunFrame(Step);
    EXPECT_EQ(contacts.Count("CollisionEnter"), collide ? 1 : 0);
  }
}

struct BadJointCase {
  const char* name;
  const char* logged;
};

class BadJointTest : public JointTest, public testing::WithParamInterface<BadJointCase> {};

TEST_P(BadJointTest, IsLoggedOnceAndHoldsNothing) {
  // In place before any joint exists, so it catches the first report as well as any repeats.
  testing_support::LogCapture log;
  const std::string which = GetParam().name;
  engine::Rigidbody& hook = Hook();
  engine::Scene other;
  auto& elsewhere = other.CreateObject("Elsewhere").AddComponent<engine::Rigidbody>();
  auto& rod = Rod({0.1f, 1, 0});
  // Here the joint sits on an object without a body, and the rod is left unjointed to fall by
  // itself.
  engine::SceneObject& holder = which == "NoRigidbody" ? scene.CreateObject("Bare") : rod;
  auto& joint = holder.AddComponent<engine::BallSocketJoint>();
  if (which == "OnAnotherScene") joint.SetConnectedBody(elsewhere);
  if (which == "OwnBody") joint.SetConnectedBody(Body(rod));
  if (which == "Destroyed" || which == "NoRigidbody") joint.SetConnectedBody(hook);
  // This joint has to hold first and then lose its body, so the hook is destroyed only after a few
  // steps.
  if (which == "Destroyed") {
    Run(joint, 0.1f);
    EXPECT_TRUE(joint.isHolding());
    scene.Destroy(hook.gameObject());
  }
  // Read after the steps above, so that only the fall from here on is measured; 0.5 s gives about
  // 1.2 m.
  const float y = Pos(rod).y;
  Run(joint, 0.5f);
  EXPECT_FALSE(joint.isHolding());
  EXPECT_LT(Pos(rod).y, y - 0.5f) << "the rod falls freely";
  EXPECT_EQ(log.Count(GetParam().logged), 1u);
  // One line in total after at least 25 steps: the problem is not reported again at each step, and
  // nothing else is logged.
  EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadJointTest,
                         testing::Values(BadJointCase{"NoConnectedBody", "has no connected body"},
                                         BadJointCase{"Destroyed", "has no connected body"},
                                         BadJointCase{"OnAnotherScene", "\"Elsewhere\" is on another scene"},
                                         BadJointCase{"OwnBody", "connected to its own body"},
                                         BadJointCase{"NoRigidbody", "no Rigidbody on its object"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct BadValueCase {
  const char* name;
  const char* logged;
  float restTurn;  // where the rod settles with the safe value
};

class BadJointValueTest : public JointTest, public testing::WithParamInterface<BadValueCase> {};

TEST_P(BadJointValueTest, IsLoggedOnceAndReplacedBySafeValue) {
  testing_support::LogCapture log;
  const std::string which = GetParam().name;
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetAngularDrag(5);
  auto& joint = Join<engine::BallSocketJoint>(rod, hook, {-0.1f, 0, 0}, Vector3::right());
  // Both swings start at 20, so a case that leaves them alone rests at -20. Falling is bound by
  // swing2 here: the NaN case rests at the substitute 45, and the 400 case lets the rod hang
  // straight down.
  joint.SetSwing1Limit(20);
  joint.SetSwing2Limit(20);
  if (which == "NaNSwing") joint.SetSwing2Limit(NaN);
  if (which == "WideSwing") joint.SetSwing2Limit(400);
  if (which == "NegativeTwist") joint.SetTwistLimit(-5);
  if (which == "ZeroAxis") joint.SetAxis(Vector3::zero());
  // Parallel to the twist axis, so it gives no direction across it to measure swings about.
  if (which == "SwingAlongAxis") joint.SetSwingAxis({2, 0, 0});
  EXPECT_LT(Run(joint, 4), Millimetre);
  // A body that leaves and comes back is not reported again.
  Body(rod).SetEnabled(false);
  Run(joint, 0.1f);
  Body(rod).SetEnabled(true);
  Run(joint, 0.1f);
  // On failure the first captured line is shown; the check for an empty log keeps front() from
  // being called on an empty list.
  EXPECT_EQ(log.Count(GetParam().logged), 1u) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(joint.isHolding());
  EXPECT_NEAR(TurnAboutZ(rod), GetParam().restTurn, 3);
}

INSTANTIATE_TEST_SUITE_P(Values, BadJointValueTest,
                         testing::Values(BadValueCase{"NaNSwing", "swing2Limit is not finite; using 45", -45},
                                         BadValueCase{"WideSwing", "swing2Limit 400", -90},
                                         BadValueCase{"NegativeTwist", "twistLimit -5", -20},
                                         BadValueCase{"ZeroAxis", "axis is not a direction", -20},
                                         BadValueCase{"SwingAlongAxis", "swingAxis runs along axis", -20}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(JointTest, NonFiniteHingeLimitsAreLoggedOnceAndReplaced) {
  testing_support::LogCapture log;
  engine::Rigidbody& hook = Hook();
  auto& rod = Rod({0.1f, 1, 0});
  Body(rod).SetAngularDrag(5);
  auto& hinge = Join<engine::HingeJoint>(rod, hook, {-0.1f, 0, 0});
  hinge.SetUseLimits(true);
  hinge.SetMinAngle(NaN);
  // This limit is finite and kept as it is, so exactly one line is expected. With -90 in place of
  // the NaN, the rod can fall until it hangs straight.
  hinge.SetMaxAngle(10);
  Run(hinge, 3);
  EXPECT_EQ(log.Count("minAngle is not finite; using -90"), 1u);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_NEAR(TurnAboutZ(rod), -90, 3);
}

}  // namespace
}  // namespace physics_test
