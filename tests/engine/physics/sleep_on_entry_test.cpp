// A body put to sleep before it is in the world enters asleep and rests until something wakes it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using engine::SceneObject;

// The sleep request is made before any step has run, so it has to be kept until the body enters
// the world. Two seconds awake would show as a fall, since nothing lies beneath the bit. The
// position is compared exactly because a body that is never integrated doesn't change by even a
// rounding error.
TEST_F(PhysicsTest, BodyPutToSleepBeforeItsFirstStepHangsWhereItWasPlaced) {
  auto& bit = BoxBit({0, 2, 0}, 0.1f);
  Body(bit).Sleep();
  Seconds(2);
  EXPECT_TRUE(Body(bit).IsSleeping());
  EXPECT_EQ(Pos(bit), Vector3(0, 2, 0));
}

TEST_F(PhysicsTest, ReEnabledBodyPutToSleepEntersAsleepAtItsNewPose) {
  auto& bit = BoxBit({0, 2, 0}, 0.1f);
  Seconds(0.5);
  // Proves that the body was in the world and falling, so what follows tests a second entry and
  // not a first one.
  ASSERT_LT(Pos(bit).y, 2);
  bit.SetActive(false);
  // A frame runs while the object is inactive, unlike the "disabled and enabled again" case
  // further down, where both calls fall between the same two steps.
  Frames(1);
  bit.SetActive(true);  // as the pool spawns a bit
  bit.transform().SetPosition({1, 3, 0});
  Body(bit).Sleep();
  // Until a step has taken the body in, the request is only pending and IsSleeping() reports
  // false. After the steps below it reports true.
  EXPECT_FALSE(Body(bit).IsSleeping()) << "not in the world yet";
  Seconds(2);
  EXPECT_TRUE(Body(bit).IsSleeping());
  EXPECT_EQ(Pos(bit), Vector3(1, 3, 0));
}

// A tower of small cubes standing in exact contact: asleep from the start, nothing moves at all.
TEST_F(PhysicsTest, TowerOfBitsEnteringAsleepStandsExactlyStill) {
  Ground();
  std::vector<SceneObject*> tower;
  for (int i = 0; i < 8; ++i) {
    // Centres are 0.1 apart for cubes of edge 0.1, so faces just touch: cube 0 spans 0 to 0.1 in
    // height, cube 1 spans 0.1 to 0.2. Odd cubes sit 0.003 to the side, so the tower isn't
    // perfectly aligned.
    auto& bit = BoxBit({0.003f * static_cast<float>(i % 2), 0.05f + 0.1f * static_cast<float>(i), 0}, 0.1f);
    Body(bit).Sleep();
    tower.push_back(&bit);
  }
  // The poses are read back after placing rather than computed again, so the exact comparison at
  // the end holds no rounding of its own.
  std::vector<Vector3> start;
  for (SceneObject* bit : tower) start.push_back(Pos(*bit));
  Seconds(10, 0.02f);
  for (size_t i = 0; i < tower.size(); ++i) EXPECT_EQ(Pos(*tower[i]), start[i]) << "cube " << i;
}

// One row of the table below: what is done to a body after Sleep() but before its first step, and
// whether the sleep request should survive it.
struct EntryCase {
  const char* what;
  // Called in the frame the body is made, after Sleep().
  std::function<void(engine::Rigidbody&)> before;
  bool entersAsleep;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of its raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class SleepOnEntryTest : public PhysicsTest, public testing::WithParamInterface<EntryCase> {};

// The order matters: Sleep() first, then the row's request, then the first step. Both requests are
// therefore pending together when the body enters.
TEST_P(SleepOnEntryTest, WhatFollowsSleepBeforeTheBodyEntersDecidesHowItEnters) {
  auto& bit = BoxBit({0, 2, 0}, 0.1f);
  Body(bit).Sleep();
  GetParam().before(Body(bit));
  Seconds(1);
  if (GetParam().entersAsleep) {
    EXPECT_TRUE(Body(bit).IsSleeping());
    EXPECT_EQ(Pos(bit), Vector3(0, 2, 0));
  } else {
    // There is no ground in this scene, so a body that entered awake is still falling after a
    // second and has had nothing to come to rest on.
    EXPECT_FALSE(Body(bit).IsSleeping());
    EXPECT_LT(Pos(bit).y, 1.9f);
  }
}

// Changing a setting such as drag leaves the pending sleep in force. Waking, a velocity, a spin or
// a force cancels it, and so does switching the object off and on.
INSTANTIATE_TEST_SUITE_P(Requests, SleepOnEntryTest,
                         testing::Values(EntryCase{"nothing", [](engine::Rigidbody&) {}, true},
                                         EntryCase{"settings changed", [](engine::Rigidbody& rb) { rb.SetDrag(0.5f); },
                                                   true},
                                         EntryCase{"woken", [](engine::Rigidbody& rb) { rb.WakeUp(); }, false},
                                         EntryCase{"given a velocity",
                                                   [](engine::Rigidbody& rb) {
                                                     rb.SetVelocity({0, -1, 0});
                                                   },
                                                   false},
                                         EntryCase{"given a spin",
                                                   [](engine::Rigidbody& rb) {
                                                     rb.SetAngularVelocity({0, 2, 0});
                                                   },
                                                   false},
                                         EntryCase{"pushed",
                                                   [](engine::Rigidbody& rb) {
                                                     rb.AddForce({0, -50, 0});
                                                   },
                                                   false},
                                         EntryCase{"disabled and enabled again",
                                                   [](engine::Rigidbody& rb) {
                                                     rb.gameObject().SetActive(false);
                                                     rb.gameObject().SetActive(true);
                                                   },
                                                   false}));

// Sleep() on a kinematic body must not be stored for later. If it were, the body would hang in the
// air once it became dynamic instead of falling below 1.9.
TEST_F(PhysicsTest, KinematicBodyIgnoresSleepAndFallsOnceMadeDynamic) {
  auto& bit = BoxBit({0, 2, 0}, 0.1f);
  Body(bit).SetIsKinematic(true);
  Body(bit).Sleep();
  Frames(3);
  bit.transform().SetPosition({0.5f, 2, 0});
  Frames(3);
  EXPECT_EQ(Pos(bit), Vector3(0.5f, 2, 0)) << "it follows its transform";
  Body(bit).SetIsKinematic(false);
  Seconds(0.5);
  EXPECT_LT(Pos(bit).y, 1.9f);
}

// What wakes a resting bit that entered asleep on the ground: it moves (asleep, it would not at all).
class SleepingBitWakerTest;

// The wake function gets the test as well as the bit, because some rows create further bodies or
// run steps of their own.
struct Waker {
  const char* what;
  std::function<void(SleepingBitWakerTest& test, SceneObject& bit)> wake;
};

void PrintTo(const Waker& w, std::ostream* os) { *os << w.what; }

class SleepingBitWakerTest : public PhysicsTest, public testing::WithParamInterface<Waker> {
 public:
  // The row lambdas are not members of the fixture, so they reach its helpers through these two
  // public methods.
  SceneObject& MakeBit(Vector3 position, const char* name) { return BoxBit(position, 0.1f, name); }
  void Step() { scene.RunFrame(0.02f); }
};

TEST_P(SleepingBitWakerTest, WakesABitThatEnteredAsleep) {
  Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Body(bit).Sleep();
  Seconds(1);
  // Without this check a bit that never slept could move by itself and pass for a woken one.
  ASSERT_TRUE(Body(bit).IsSleeping());
  GetParam().wake(*this, bit);
  Seconds(1);
  EXPECT_GT(Vector3::Distance(Pos(bit), {0, 0.05f, 0}), 1e-3f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Wakers, SleepingBitWakerTest,
    testing::Values(
        Waker{"a force each step",
              [](SleepingBitWakerTest& test, SceneObject& bit) {
                // The force is given again before each step, 15 times 0.02 s, so it acts for 0.3
                // s.
                for (int i = 0; i < 15; ++i) {
                  bit.GetComponent<engine::Rigidbody>()->AddForce({10, 0, 0});  // beyond the ground's friction
                  test.Step();
                }
              }},
        Waker{"an awake bit falling on its edge",
              [](SleepingBitWakerTest& test, SceneObject&) {
                // At x = 0.04 the faller is above the bit, which spans -0.05 to 0.05, but off its
                // centre. The 30 degree tilt makes an edge strike first, so the blow is uneven and
                // shifts the bit.
                test.MakeBit({0.04f, 0.4f, 0}, "Faller").transform().SetEulerAngles({0, 0, 30});
              }},
        Waker{"a kinematic body sweeping through",
              [](SleepingBitWakerTest& test, SceneObject&) {
                auto& pusher = test.MakeBit({-0.3f, 0.05f, 0}, "Pusher");
                pusher.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
                for (int i = 0; i < 30; ++i) {
                  // Advances 0.02 per step of 0.02 s, a speed of 1 unit per second, from x = -0.3
                  // to 0.28. The path runs right through the bit at x = 0.
                  pusher.transform().SetPosition({-0.3f + 0.02f * static_cast<float>(i), 0.05f, 0});
                  test.Step();
                }
              }},
        Waker{"moved into the air", [](SleepingBitWakerTest&, SceneObject& bit) {
                // The sideways 0.5 counts as well as the height: even after falling back to the
                // ground the bit is still far from its starting point.
                bit.transform().SetPosition({0.5f, 1, 0});
              }}));

TEST_F(PhysicsTest, TriggerFindsABitThatEnteredAsleepWithoutWakingIt) {
  Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Body(bit).Sleep();
  // The volume starts 2 units away, so the bit is already asleep when the volume is moved over it.
  // The overlap must then be found although the bit itself does nothing.
  auto& volume = TriggerBox({2, 0.1f, 0}, {0.2f, 0.2f, 0.2f});
  auto& log = volume.AddComponent<ContactLog>();
  Seconds(0.5);
  volume.transform().SetPosition({0, 0.1f, 0});
  Frames(2);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
  EXPECT_TRUE(Body(bit).IsSleeping());
}

}  // namespace
}  // namespace physics_test
