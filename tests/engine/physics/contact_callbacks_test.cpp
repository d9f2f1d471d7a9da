/*
 * Checks which contact callbacks the physics delivers, to which objects, how often and in what
 * order, and how contacts respond to changes made while the scene runs. Most tests put ContactLog
 * components on the objects, run some frames and compare the recorded entries. Small components
 * that deactivate, destroy or change the layer of an object from inside a callback test changes
 * made during delivery. Components on one object are called in the order they were added, so
 * several tests depend on the order of their AddComponent calls.
 */
#include <gtest/gtest.h>

#include "engine/core/debug_lines.hpp"
#include "engine/physics/scene_settings.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// Deactivates its own object on the first trigger it sees.
class DeactivateOnTrigger : public engine::Component {
 public:
  // Counted apart from ContactLog, because the log on the same object is expected to stay empty.
  int calls = 0;
  void OnTriggerEnter(engine::Collider&) override {
    ++calls;
    gameObject().SetActive(false);
  }
};

// Destroys the other object on trigger enter.
class DestroyOther : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override { scene().Destroy(other.gameObject()); }
};

TEST_F(PhysicsTest, TriggerReportsEnterOnceAndExitOnceToBothObjects) {
  auto& volume = TriggerBox({0, 0, 0}, {1, 0.2f, 1});
  auto& bit = SphereBit({0, 1, 0}, 0.05f);
  auto& volumeLog = volume.AddComponent<ContactLog>();
  auto& bitLog = bit.AddComponent<ContactLog>();
  Seconds(1.5);  // falls through the volume and out below
  EXPECT_EQ(volumeLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(volumeLog.Count("TriggerExit"), 1);
  EXPECT_EQ(bitLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(bitLog.Count("TriggerExit"), 1);
  // Exactly two entries, the enter first, so the exit cannot have come before it or been repeated.
  ASSERT_EQ(volumeLog.entries.size(), 2u);
  EXPECT_EQ(volumeLog.entries[0].kind, "TriggerEnter");
  EXPECT_EQ(volumeLog.entries[0].other, "Ball");
  EXPECT_EQ(bitLog.entries[0].other, "Volume");
  EXPECT_EQ(volumeLog.Count("CollisionEnter"), 0);
}

TEST_F(PhysicsTest, CollisionEnterIsReportedOnceForAContactThatLasts) {
  auto& ground = Ground();
  auto& bit = BoxBit({0, 0.5f, 0}, 0.1f);
  auto& groundLog = ground.AddComponent<ContactLog>();
  auto& bitLog = bit.AddComponent<ContactLog>();
  // Long enough for the box to land and lie still; a contact reported again at each step would
  // push the counts above one.
  Seconds(3);
  EXPECT_EQ(groundLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(bitLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(bitLog.entries.at(0).other, "Ground");
  EXPECT_EQ(bitLog.Count("TriggerEnter"), 0);
}

TEST_F(PhysicsTest, StaticAndKinematicCollidersDoNotReportContactsWithEachOther) {
  auto& ground = Ground();
  // The box reaches from -0.01 to 0.09, so it is 0.01 deep in the ground. It must be neither
  // reported nor pushed out, hence the exact height at the end.
  auto& bit = BoxBit({0, 0.04f, 0}, 0.1f);  // overlaps the ground
  Body(bit).SetIsKinematic(true);
  auto& log = ground.AddComponent<ContactLog>();
  Seconds(1);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FLOAT_EQ(Pos(bit).y, 0.04f);
}

TEST_F(PhysicsTest, KinematicBodyInsideAStaticTriggerIsReported) {
  auto& volume = TriggerBox({0, 0, 0}, {1, 1, 1});
  // The volume ends at x = 0.5, so the box starts well outside, and the log must be empty until it
  // is moved in.
  auto& bit = BoxBit({3, 0, 0}, 0.1f);
  Body(bit).SetIsKinematic(true);
  auto& log = volume.AddComponent<ContactLog>();
  Frames(3);
  EXPECT_TRUE(log.entries.empty());
  bit.transform().SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
  bit.transform().SetPosition({3, 0, 0});
  Frames(3);
  EXPECT_EQ(log.Count("TriggerExit"), 1);
}

TEST_F(PhysicsTest, CallbacksRunInTheSameOrderEveryRun) {
  // Each run builds its own scene and physics world, so nothing carries over from the first to the
  // second. All the logs append to the one shared list, which records the order across objects and
  // not just within each.
  auto run = [](std::vector<std::string>& order) {
    engine::Scene s;
    s.AddSystem<engine::PhysicsWorld>();
    auto& volume = s.CreateObject("Volume");
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetSize({2, 0.2f, 2});
    box.SetIsTrigger(true);
    volume.AddComponent<ContactLog>().shared = &order;
    for (int i = 0; i < 6; ++i) {
      auto& bit = s.CreateObject("Bit" + std::to_string(i));
      // The bits start at x = -0.5, -0.3 and so on up to 0.5, all at the same height and within
      // the volume's width of 2, so they reach it in the same step.
      bit.transform().SetPosition({-0.5f + 0.2f * static_cast<float>(i), 0.5f, 0});
      bit.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
      bit.AddComponent<engine::Rigidbody>();
      bit.AddComponent<ContactLog>().shared = &order;
    }
    // One second in all, enough for each bit to enter and leave: 6 bits, 2 events and 2 objects
    // told of each make the 24 entries expected below.
    for (int f = 0; f < 60; ++f) s.RunFrame(1.0f / 60);
  };
  std::vector<std::string> first, second;
  run(first);
  run(second);
  // Six bits enter together in one step: each pair's two calls are adjacent, pairs in a fixed order.
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first, second);
  // An entry reads receiver, kind, other. The volume hears of Bit0 first, and Bit0 hears of the
  // volume right after.
  EXPECT_EQ(first[0], "Volume:TriggerEnter:Bit0");
  EXPECT_EQ(first[1], "Bit0:TriggerEnter:Volume");
}

TEST_F(PhysicsTest, ObjectDeactivatedInACallbackGetsNoFurtherCallbacksWhileOthersStillRun) {
  auto& volume = TriggerBox({0, 0, 0}, {2, 0.2f, 2});
  auto& volumeLog = volume.AddComponent<ContactLog>();
  std::vector<engine::SceneObject*> bits;
  for (int i = 0; i < 3; ++i) {
    auto& bit = SphereBit({-0.5f + 0.5f * static_cast<float>(i), 0.3f, 0}, 0.05f, "Bit" + std::to_string(i));
    // This must be added before the log: the object is then already inactive when the log's turn
    // comes, which is what the test relies on.
    bit.AddComponent<DeactivateOnTrigger>();
    bit.AddComponent<ContactLog>();
    bits.push_back(&bit);
  }
  Seconds(1);
  for (auto* bit : bits) {
    EXPECT_EQ(bit->GetComponent<DeactivateOnTrigger>()->calls, 1);
    // The log sits after the deactivating component on the same object: never called.
    EXPECT_TRUE(bit->GetComponent<ContactLog>()->entries.empty());
    EXPECT_FALSE(bit->activeSelf());
  }
  // The volume is still told of all three bits although each switched itself off, and switching
  // off while inside produces no exit.
  EXPECT_EQ(volumeLog.Count("TriggerEnter"), 3);
  EXPECT_EQ(volumeLog.Count("TriggerExit"), 0);
}

TEST_F(PhysicsTest, ObjectDestroyedInACallbackIsNotPassedToLaterCallbacks) {
  auto& volume = TriggerBox({0, 0, 0}, {2, 0.2f, 2});
  // Added before the volume's log, so the ball is already destroyed when the log would be called
  // with it, and the log must stay empty.
  volume.AddComponent<DestroyOther>();
  auto& volumeLog = volume.AddComponent<ContactLog>();
  auto& bit = SphereBit({0, 0.3f, 0}, 0.05f);
  // This reference points into the ball, which is destroyed during the run, so its entries are not
  // read afterwards.
  auto& bitLog = bit.AddComponent<ContactLog>();
  Seconds(1);
  EXPECT_TRUE(volumeLog.entries.empty());
  (void)bitLog;
  EXPECT_EQ(scene.Find("Ball"), nullptr);
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeChangesWhatTheBodyCollidesWith) {
  Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(3);
  EXPECT_NEAR(Pos(bit).y, 0.05f, 2e-3f);
  ASSERT_TRUE(Body(bit).IsSleeping());  // a sleeping body is woken by the change
  bit.SetLayer(Layer("ObjectInHole"));
  Seconds(0.5);
  EXPECT_LT(Pos(bit).y, -0.5f);
}

// Neither object moves, so only the layer change itself can pair them again or part them.
TEST_F(PhysicsTest, LayerChangedOnAStillBodyPairsItAgainWithWhatItOverlaps) {
  auto& volume = TriggerBox({0, 0, 0}, {1, 1, 1});
  volume.SetLayer(Layer("Ground"));
  auto& bit = BoxBit({0, 0, 0}, 0.1f);
  // This layer does not meet the volume's, so the bit can lie inside it without any callback.
  bit.SetLayer(Layer("ObjectInHole"));
  Body(bit).SetUseGravity(false);
  auto& log = bit.AddComponent<ContactLog>();
  Seconds(3);
  ASSERT_TRUE(Body(bit).IsSleeping());
  EXPECT_TRUE(log.entries.empty()) << "the layers do not meet";
  // The counts are running totals, since the log is never cleared: entering, leaving and entering
  // again gives 1 and 0, then 1 and 1, then 2 and 1.
  struct Step {
    const char* layer;
    int enters, exits;
  };
  for (const Step& step : {Step{"ObjectOnSurface", 1, 0}, Step{"ObjectInHole", 1, 1}, Step{"ObjectOnSurface", 2, 1}}) {
    bit.SetLayer(Layer(step.layer));
    Frames(2);
    EXPECT_EQ(log.Count("TriggerEnter"), step.enters) << "after moving to " << step.layer;
    EXPECT_EQ(log.Count("TriggerExit"), step.exits) << "after moving to " << step.layer;
  }
  // With gravity off the bit has not moved, so the callbacks came from the layer changes alone.
  EXPECT_NEAR(Pos(bit).y, 0, 1e-4f);
}

// A sleeping stack: the lower bit leaves the ground's layer and falls through it; the upper one
// wakes, comes down with it and is stopped by the ground.
TEST_F(PhysicsTest, LayerChangedUnderASleepingStackWakesWhatRestsOnIt) {
  Ground();
  auto& lower = BoxBit({0, 0.05f, 0}, 0.1f, "Lower");
  auto& upper = BoxBit({0, 0.15f, 0}, 0.1f, "Upper");
  Seconds(3);
  ASSERT_TRUE(Body(upper).IsSleeping());
  // Only the lower box changes layer. The upper one sleeps and is untouched itself, so it has to
  // be woken because its support has gone.
  lower.SetLayer(Layer("ObjectInHole"));
  Seconds(1.5);
  EXPECT_LT(Pos(lower).y, -0.5f);
  // The upper box ends at half its own height, resting directly on the ground where the lower one
  // was.
  EXPECT_NEAR(Pos(upper).y, 0.05f, 5e-3f);
}

TEST_F(PhysicsTest, CompoundChildTriggerReportsToTheChildAndTheBodysObject) {
  auto& hole = scene.CreateObject("Hole");
  auto& body = hole.AddComponent<engine::Rigidbody>();
  // The sensor has no body of its own; its collider belongs to the kinematic body on the parent. A
  // contact is therefore reported on the child that holds the collider and on the object that
  // holds the body.
  body.SetIsKinematic(true);
  auto& sensor = scene.CreateObject("Sensor", &hole.transform());
  auto& sphere = sensor.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.2f);
  sphere.SetIsTrigger(true);
  auto& holeLog = hole.AddComponent<ContactLog>();
  auto& sensorLog = sensor.AddComponent<ContactLog>();
  auto& bit = SphereBit({0, 0.5f, 0}, 0.05f);
  Seconds(0.5);
  EXPECT_EQ(sensorLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(holeLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(sphere.attachedRigidbody(), &body);
  (void)bit;
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, CollisionMatrixChangedAtRunTimeAppliesAtTheNextStep) {
  // These settings are shared beyond this test's scene, so the pair must be switched back before
  // the test ends.
  engine::SceneSettings& settings = engine::SceneSettings::Current();
  const int ground = Layer("Ground"), bits = Layer("ObjectOnSurface");
  Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(0.5);
  ASSERT_NEAR(Pos(bit).y, 0.05f, 2e-3f);
  settings.SetLayersCollide(ground, bits, false);
  Seconds(0.5);
  // Restored before the expectation and after the only assertion that can leave early, so a
  // failure does not carry the change into other tests.
  settings.SetLayersCollide(ground, bits, true);
  EXPECT_LT(Pos(bit).y, -0.5f);
}

TEST_F(PhysicsTest, DebugDrawOutlinesEveryColliderWhenEnabled) {
  Ground();
  SphereBit({0, 1, 0}, 0.05f);
  TriggerBox({2, 0, 0}, {1, 1, 1});
  Frames(2);
  // Clears what was drawn earlier, so the next line shows that the two frames above added nothing
  // while drawing was off.
  engine::DebugLines::Clear();
  EXPECT_TRUE(engine::DebugLines::lines().empty());  // off by default
  engine::DebugLines::SetEnabled(true);
  Frames(1);
  const size_t lines = engine::DebugLines::lines().size();
  engine::DebugLines::Clear();
  // That makes 72 lines, with the trigger box counted like the solid one. Drawing is already off
  // again here, whatever the outcome.
  engine::DebugLines::SetEnabled(false);
  // Two boxes of 12 edges and a sphere of three 16-segment circles.
  EXPECT_EQ(lines, 2 * 12 + 3 * 16u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Moves the bits that enter it to another layer (it also meets the ground, which it leaves alone).
class LayerSwitch : public engine::Component {
 public:
  int layer = 0;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.gameObject().CompareTag("PluxoObject")) other.gameObject().SetLayer(layer);
  }
};

TEST_F(PhysicsTest, MovingTriggerFindsASleepingBitWhoseNewLayerLetsItFall) {
  Ground(0, 0.05f);
  auto& bit = BoxBit({0, 0.04f, 0}, 0.08f);
  bit.tag = "PluxoObject";
  // The bit has to be asleep before the trigger arrives: the test is about a moving trigger
  // finding a body that is not moving itself.
  Seconds(3);
  ASSERT_TRUE(Body(bit).IsSleeping());
  auto& hole = scene.CreateObject("Hole");
  hole.transform().SetPosition({2, 0, 0});
  hole.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& sensor = scene.CreateObject("Sensor", &hole.transform());
  auto& sphere = sensor.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.1f);
  sphere.SetIsTrigger(true);
  sensor.AddComponent<LayerSwitch>().layer = Layer("ObjectInHole");
  // Fifty moves of 0.04 bring the hole from x = 2 to x = 0, over the bit. Each move is shorter
  // than the sensor's radius of 0.1, so the sensor cannot jump past the bit between two frames.
  for (int i = 0; i < 50; ++i) {
    hole.transform().Translate({-0.04f, 0, 0});
    scene.RunFrame(0.02f);
  }
  EXPECT_EQ(bit.layer(), Layer("ObjectInHole"));
  // The layer was switched inside a callback; the sleeping bit must now wake and drop through the
  // ground.
  Seconds(0.5);
  EXPECT_LT(Pos(bit).y, -0.3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, DynamicBitHittingAKinematicBitReportsTheContactToBoth) {
  auto& held = BoxBit({0, 0.5f, 0}, 0.1f, "Held");
  Body(held).SetIsKinematic(true);
  auto& falling = SphereBit({0, 0.8f, 0}, 0.05f, "Falling");
  auto& heldLog = held.AddComponent<ContactLog>();
  auto& fallingLog = falling.AddComponent<ContactLog>();
  Seconds(1);
  EXPECT_EQ(heldLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(fallingLog.Count("CollisionEnter"), 1);
  ASSERT_FALSE(heldLog.entries.empty());
  EXPECT_EQ(heldLog.entries[0].other, "Falling");
  EXPECT_FLOAT_EQ(Pos(held).y, 0.5f);
  // The ball comes to rest on top of the held box: its centre at 0.5, plus half its height, 0.05,
  // plus the ball's radius, 0.05, makes 0.6.
  EXPECT_NEAR(Pos(falling).y, 0.6f, 2e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, ReactivatedBitInsideATriggerEntersAgainWithoutAnExitInBetween) {
  Ground();
  // The volume reaches from y = -0.1 to 0.3 and so overlaps the ground too, but both are static
  // and do not report each other. The one enter counted is the bit's.
  auto& volume = TriggerBox({0, 0.1f, 0}, {1, 0.4f, 1});
  auto& log = volume.AddComponent<ContactLog>();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(0.5);
  ASSERT_EQ(log.Count("TriggerEnter"), 1);
  bit.SetActive(false);
  Seconds(0.5);
  // Moved while inactive, to a place still inside the volume, so the bit never leaves it in a way
  // that could count as an exit.
  bit.transform().SetPosition({0.2f, 0.05f, 0});
  bit.SetActive(true);
  Seconds(0.5);
  // Reactivation counts as a new entry, so a listener that pairs enters with exits would see two
  // enters and no exit here.
  EXPECT_EQ(log.Count("TriggerEnter"), 2);
  EXPECT_EQ(log.Count("TriggerExit"), 0);
  // Destroyed while inside: no exit either, and nothing dangles.
  scene.Destroy(bit);
  Seconds(0.5);
  EXPECT_EQ(log.Count("TriggerExit"), 0);
}

}  // namespace
}  // namespace physics_test
