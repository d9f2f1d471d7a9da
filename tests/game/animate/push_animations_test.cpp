// The members that set bits free: the kicker, the pusher and the collapse.
#include <gtest/gtest.h>

#include "animate_fixture.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/animate/exploding_animate.hpp"
#include "game/animate/force_over_time_animate.hpp"
#include "game/animate/impulse_animate.hpp"

namespace animate_test {
namespace {

using pluxo::Animate::ExplodingAnimate;
using pluxo::Animate::ForceOverTimeAnimate;
using pluxo::Animate::ImpulseAnimate;

constexpr float Step = 0.02f;

class PushAnimationsTest : public AnimateTest {
 protected:
  PushAnimationsTest() { scene.AddSystem<engine::PhysicsWorld>(); }
  // A part with two weightless-by-gravity bits; the first is the one pushed.
  engine::SceneObject& Part(const std::string& name) {
    auto& part = Group(name);
    // Creation order counts: the kicker and the pusher act on the first bit, and the second is
    // there to show that nothing else moves.
    first = &Bit(part, {0, 1, 0}, "First");
    second = &Bit(part, {0.5f, 1, 0}, "Second");
    // With gravity off, a bit's velocity comes from the push alone and can be compared with exact
    // numbers.
    for (auto* b : {first, second}) b->GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    return part;
  }
  static engine::Vector3 Velocity(engine::SceneObject& bit) {
    return bit.GetComponent<engine::Rigidbody>()->velocity();
  }
  engine::SceneObject* first = nullptr;
  engine::SceneObject* second = nullptr;
};

TEST_F(PushAnimationsTest, AKickerFreesItsBitsOnItsTriggerAndKicksTheFirstOneAfterItsDelay) {
  auto& part = Part("Kicker");
  auto& kicker = part.AddComponent<ImpulseAnimate>();
  kicker.IsTrigger = true;
  kicker.Force = 2;
  // Deliberately not of unit length. Force alone sets the strength, so the kick gives a speed of 2
  // and not 8.
  kicker.Direction = {0, 0, -4};
  kicker.Delay = 0.1f;
  kicker.OnGenerate();
  EXPECT_EQ(kicker.Direction, (engine::Vector3{0, 0, -1})) << "the direction is kept as a unit vector";
  EXPECT_TRUE(Kinematic(*first));
  EXPECT_TRUE(Kinematic(*second));
  // These 0.2 s are longer than the delay, so a delay counted from OnGenerate instead of the
  // trigger would show up below.
  Frames(10, Step);
  kicker.Trigger();
  EXPECT_FALSE(Kinematic(*first));
  EXPECT_FALSE(Kinematic(*second));
  // Three steps are 0.06 s, inside the 0.1 s delay; the five after them bring the total to 0.16 s,
  // past it.
  Frames(3, Step);
  EXPECT_NEAR(Velocity(*first).magnitude(), 0, 1e-4f) << "still within its delay";
  Frames(5, Step);
  EXPECT_NEAR(Velocity(*first).z, -2, 1e-3f) << "an impulse of 2 on a body of mass 1";
  EXPECT_NEAR(Velocity(*second).magnitude(), 0, 1e-4f) << "only one body is kicked";
  kicker.Trigger();
  Frames(10, Step);
  EXPECT_NEAR(Velocity(*first).z, -2, 1e-3f) << "a second trigger kicks no more";
}

TEST_F(PushAnimationsTest, AKickerOnTheWallLayerKicksItsOwnBody) {
  auto& part = Part("WallKicker");
  // On this layer the target is the part's own body, so the first bit must stay at rest although
  // it would be the one kicked elsewhere.
  part.SetLayer(15);
  part.AddComponent<engine::Rigidbody>().SetUseGravity(false);
  auto& kicker = part.AddComponent<ImpulseAnimate>();
  kicker.Force = 3;
  kicker.Direction = {1, 0, 0};
  kicker.OnGenerate();
  Frames(3, Step);
  EXPECT_NEAR(part.GetComponent<engine::Rigidbody>()->velocity().x, 3, 1e-3f);
  EXPECT_NEAR(Velocity(*first).magnitude(), 0, 1e-4f);
}

TEST_F(PushAnimationsTest, AKickerWithNoBodyDoesNothing) {
  auto& part = Group("Empty");
  auto& kicker = part.AddComponent<ImpulseAnimate>();
  kicker.Force = 3;
  kicker.Direction = {1, 0, 0};
  // With neither a body of its own nor any bits, the kicker has no target and must get through its
  // start and the frames without one.
  kicker.OnGenerate();
  Frames(3, Step);
  EXPECT_EQ(part.transform().position(), engine::Vector3());
}

TEST_F(PushAnimationsTest, APusherPushesSteadilyForItsTotalTime) {
  auto& part = Part("Pusher");
  auto& pusher = part.AddComponent<ForceOverTimeAnimate>();
  pusher.IsTrigger = true;
  pusher.Force = 1.5f;
  // Also not of unit length: the expected speed of 0.6 holds only if the direction is normalised,
  // and would be 1.2 otherwise.
  pusher.Direction = {2, 0, 0};
  pusher.TotalTime = 0.4f;
  pusher.Delay = 0.2f;
  pusher.OnGenerate();
  EXPECT_TRUE(Kinematic(*first));
  pusher.Trigger();
  Frames(10, Step);
  EXPECT_NEAR(Velocity(*first).x, 0, 1e-4f) << "still within its delay";
  // Forty steps are 0.8 s, twice the push time, so the checks also show that the push ends. Their
  // tolerance is one step of pushing, 1.5 * 0.02 = 0.03.
  Frames(40, Step);
  EXPECT_NEAR(pusher.time(), 0.4f, Step + 1e-4f);
  EXPECT_NEAR(Velocity(*first).x, 1.5f * 0.4f, 1.5f * Step + 1e-3f) << "force 1.5 for 0.4 s on mass 1";
  EXPECT_NEAR(Velocity(*second).magnitude(), 0, 1e-4f);
}

TEST_F(PushAnimationsTest, ACollapseHoldsItsBitsUntilItsTriggerThenTheyFall) {
  auto& part = Part("Arch");
  // The fixture turned gravity off, but here the fall itself is what is tested.
  for (auto* b : {first, second}) b->GetComponent<engine::Rigidbody>()->SetUseGravity(true);
  auto& collapse = part.AddComponent<ExplodingAnimate>();
  EXPECT_TRUE(collapse.IsTrigger) << "a collapse waits for its trigger unless told otherwise";
  collapse.OnGenerate();
  // Half a second of free fall at 9.81 would cover about 1.2 units, so a bit that was not held
  // could not still be at height 1.
  Frames(25, Step);
  EXPECT_NEAR(first->transform().position().y, 1, 1e-5f) << "held in the air";
  collapse.Trigger();
  Frames(25, Step);
  EXPECT_LT(first->transform().position().y, 0.9f);
  EXPECT_LT(second->transform().position().y, 0.9f);
}

TEST_F(PushAnimationsTest, ACollapseWithoutATriggerLeavesItsBitsFreeFromTheStart) {
  auto& part = Part("Heap");
  auto& collapse = part.AddComponent<ExplodingAnimate>();
  collapse.IsTrigger = false;
  // No frame is run afterwards: the bits must already be free when OnGenerate returns.
  collapse.OnGenerate();
  EXPECT_FALSE(Kinematic(*first));
  EXPECT_FALSE(Kinematic(*second));
}

}  // namespace
}  // namespace animate_test
