// The world works on what changed: these changes reach bodies that are asleep, or that were
// disabled when the change was made, and nothing is lost on the way.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "physics_fixture.hpp"

namespace physics_test {
namespace {

// Where the bit ends up: resting with its centre at `restY`, or fallen below the ground.
struct Outcome {
  // When this is true, restY is not looked at.
  bool fallsThrough;
  float restY;
};

// What a change may reach for.
struct Parts {
  // These refer to the running test's own scene and objects, so a change must not keep them after
  // it returns.
  engine::Scene& scene;
  engine::SceneObject& ground;
  engine::SceneObject& bit;
  int holeLayer;  // a layer that does not collide with the ground
};

struct SleepingChange {
  const char* what;
  std::function<void(Parts& parts)> change;
  Outcome outcome;
  // Where the bit should rest along x; only the teleport case needs a value other than 0.
  float x = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SleepingChange& c, std::ostream* os) { *os << c.what; }

class SleepingChangeTest : public PhysicsTest, public testing::WithParamInterface<SleepingChange> {};

// Lets a box fall asleep on the ground, applies one change through the ordinary setters and waits
// for the box to settle or fall. No case calls WakeUp, so noticing the change and waking the body
// is up to the world.
TEST_P(SleepingChangeTest, ReachesABodyThatIsAsleep) {
  auto& ground = Ground(0, 0.2f, 2);
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(3);
  // Without this precondition an awake body could pass, and the case would say nothing about
  // sleeping ones.
  ASSERT_TRUE(Body(bit).IsSleeping()) << GetParam().what;
  Parts parts{scene, ground, bit, Layer("ObjectInHole")};
  GetParam().change(parts);
  Seconds(1.5);
  if (GetParam().outcome.fallsThrough) {
    EXPECT_LT(Pos(bit).y, -0.5f) << GetParam().what;
  } else {
    EXPECT_NEAR(Pos(bit).y, GetParam().outcome.restY, 3e-3f) << GetParam().what;
    EXPECT_NEAR(Pos(bit).x, GetParam().x, 3e-3f) << GetParam().what;
  }
}

using engine::SceneObject;

// Expected heights follow from the shape: a box rests with its centre half its height above the
// surface, which is at y = 0 unless the case moves the ground.
INSTANTIATE_TEST_SUITE_P(
    Changes, SleepingChangeTest,
    testing::Values(SleepingChange{"box grows",
                                   [](Parts& p) {
                                     // Growing about its centre pushes the lower face from 0 to
                                     // -0.05, into the ground, so the box has to be lifted until
                                     // it rests at 0.2 / 2 = 0.1.
                                     p.bit.GetComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
                                   },
                                   {false, 0.1f}},
                    SleepingChange{"centre moves up",
                                   [](Parts& p) {
                                     // The shape now sits 0.05 above the object's origin, which
                                     // cancels the half height of 0.05, so the origin itself comes
                                     // to rest at 0.
                                     p.bit.GetComponent<engine::BoxCollider>()->SetCenter({0, 0.05f, 0});
                                   },
                                   {false, 0.0f}},
                    SleepingChange{"object scaled",
                                   [](Parts& p) {
                                     // The scale applies to the collider too: 0.1 * 2 / 2 = 0.1,
                                     // the same height as for the grown box.
                                     p.bit.transform().SetLocalScale({2, 2, 2});
                                   },
                                   {false, 0.1f}},
                    SleepingChange{"teleported",
                                   [](Parts& p) {
                                     // Released in the air at a new x, the box must fall from
                                     // there; a body left asleep would hang at 0.3.
                                     p.bit.transform().SetPosition({0.5f, 0.3f, 0});
                                   },
                                   {false, 0.05f},
                                   0.5f},
                    SleepingChange{
                        "layer that ignores the ground", [](Parts& p) { p.bit.SetLayer(p.holeLayer); }, {true, 0}},
                    SleepingChange{"becomes a trigger",
                                   [](Parts& p) { p.bit.GetComponent<engine::Collider>()->SetIsTrigger(true); },
                                   {true, 0}},
                    SleepingChange{"ground lowered",
                                   [](Parts& p) {
                                     // With the ground 0.2 thick, a centre at -0.3 puts its top at
                                     // -0.2, and the box comes to rest 0.05 above that, at -0.15.
                                     p.ground.transform().SetPosition({0, -0.3f, 0});
                                   },
                                   {false, -0.15f}},
                    SleepingChange{"ground shrinks away from under it",
                                   [](Parts& p) {
                                     // The ground now covers x from 1 to 2, so nothing is left
                                     // below the box at x = 0. Its top stays at 0, so only the
                                     // sideways extent matters.
                                     p.ground.transform().SetPosition({1.5f, -0.1f, 0});
                                     p.ground.GetComponent<engine::BoxCollider>()->SetSize({1, 0.2f, 1});
                                   },
                                   {true, 0}},
                    SleepingChange{"ground becomes a trigger",
                                   [](Parts& p) { p.ground.GetComponent<engine::Collider>()->SetIsTrigger(true); },
                                   {true, 0}}));

// A collider on a child object is part of the body's shape; moving the child reshapes the body.
TEST_F(PhysicsTest, MovingAChildColliderOfASleepingBodyReshapesIt) {
  Ground();
  // The body stands on a sphere 0.1 below its origin.
  auto& body = scene.CreateObject("Body");
  // The foot's centre is at 0.15 - 0.1 = 0.05, exactly its radius, so the body starts at its
  // resting height.
  body.transform().SetPosition({0, 0.15f, 0});
  auto& foot = scene.CreateObject("Foot", &body.transform());
  foot.transform().SetLocalPosition({0, -0.1f, 0});
  foot.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
  // The body has no collider of its own, so the child's sphere is its whole shape.
  body.AddComponent<engine::Rigidbody>();
  Seconds(3);
  ASSERT_TRUE(Body(body).IsSleeping());
  ASSERT_NEAR(Pos(body).y, 0.15f, 2e-3f);
  // With the sphere centred on the body's origin, only its radius holds the body up, so the body
  // drops from 0.15 to 0.05, and the foot must come down with it.
  foot.transform().SetLocalPosition({0, 0, 0});
  Seconds(1.5);
  EXPECT_NEAR(Pos(body).y, 0.05f, 3e-3f);
  EXPECT_NEAR(foot.transform().position().y, 0.05f, 3e-3f);
}

// Like SleepingChange but without an expected x, since none of these cases moves the bit sideways.
struct DisabledChange {
  const char* what;
  std::function<void(Parts& parts)> change;
  Outcome outcome;
};

void PrintTo(const DisabledChange& c, std::ostream* os) { *os << c.what; }

class DisabledChangeTest : public PhysicsTest, public testing::WithParamInterface<DisabledChange> {};

// A pooled bit sleeps out of the world; what changed on it meanwhile holds when it comes back.
TEST_P(DisabledChangeTest, IsTakenInWhenTheBodyIsEnabledAgain) {
  auto& ground = Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(0.5);
  bit.SetActive(false);
  // Lets the deactivation take effect first, so that the changes below are really made while the
  // body is out of the world.
  Frames(2);
  // Raised so that even the case "nothing" has something to take in. The end height then tells the
  // outcomes apart: 0.3 for a bit that hangs in the air, 0.05 or 0.1 for one that landed.
  bit.transform().SetPosition({0, 0.3f, 0});
  Parts parts{scene, ground, bit, Layer("ObjectInHole")};
  GetParam().change(parts);
  bit.SetActive(true);
  Seconds(1.5);
  if (GetParam().outcome.fallsThrough)
    EXPECT_LT(Pos(bit).y, -0.5f) << GetParam().what;
  else
    EXPECT_NEAR(Pos(bit).y, GetParam().outcome.restY, 3e-3f) << GetParam().what;
}

// The expected heights assume the start at 0.3 that the test sets before calling the change.
INSTANTIATE_TEST_SUITE_P(
    Changes, DisabledChangeTest,
    testing::Values(DisabledChange{"nothing", [](Parts&) {}, {false, 0.05f}},
                    DisabledChange{"box grows",
                                   [](Parts& p) {
                                     p.bit.GetComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
                                   },
                                   {false, 0.1f}},
                    DisabledChange{"object scaled",
                                   [](Parts& p) {
                                     p.bit.transform().SetLocalScale({2, 2, 2});
                                   },
                                   {false, 0.1f}},
                    DisabledChange{
                        "layer that ignores the ground", [](Parts& p) { p.bit.SetLayer(p.holeLayer); }, {true, 0}},
                    DisabledChange{"becomes a trigger",
                                   [](Parts& p) { p.bit.GetComponent<engine::Collider>()->SetIsTrigger(true); },
                                   {true, 0}},
                    DisabledChange{"becomes kinematic",
                                   [](Parts& p) { p.bit.GetComponent<engine::Rigidbody>()->SetIsKinematic(true); },
                                   {false, 0.3f}},
                    DisabledChange{"loses its body: a static box in the air",
                                   [](Parts& p) {
                                     // The frame that follows lets the removal finish while the
                                     // bit is still inactive, so that activating it finds a
                                     // collider without a body, which stays at 0.3.
                                     p.scene.Destroy(*p.bit.GetComponent<engine::Rigidbody>());
                                     p.scene.RunFrame(1.0f / 60.0f);
                                   },
                                   {false, 0.3f}},
                    DisabledChange{"loses its collider: a body with nothing to hold it",
                                   [](Parts& p) {
                                     // With its only shape gone, the body has nothing to touch the
                                     // ground with and falls past it.
                                     p.scene.Destroy(*p.bit.GetComponent<engine::Collider>());
                                     p.scene.RunFrame(1.0f / 60.0f);
                                   },
                                   {true, 0}}));

TEST_F(PhysicsTest, ColliderDisabledOnItsOwnLeavesItsBodyAndRejoinsItWhenEnabled) {
  Ground();
  // A box at the root and a sphere foot below it: the body stands on the foot.
  auto& body = BoxBit({0, 0.15f, 0}, 0.1f, "Body");
  auto& foot = scene.CreateObject("Foot", &body.transform());
  // The foot reaches 0.1 + 0.05 = 0.15 below the body's origin and the box only 0.05, so the
  // resting height tells which of the two shapes carries the body.
  foot.transform().SetLocalPosition({0, -0.1f, 0});
  auto& sphere = foot.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.05f);
  Seconds(1.5);
  ASSERT_NEAR(Pos(body).y, 0.15f, 3e-3f);
  // Only the component is switched off; its object and the body above stay active, so the body has
  // to be reshaped and not removed.
  sphere.SetEnabled(false);
  Seconds(1.5);
  EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
  EXPECT_NEAR(Pos(body).y, 0.05f, 3e-3f);  // down onto its box
  sphere.SetEnabled(true);
  // Lifted in the same frame, because at its present height the returning foot would reach 0.1
  // below the surface.
  body.transform().SetPosition({0, 0.5f, 0});
  Seconds(1.5);
  EXPECT_EQ(sphere.attachedRigidbody(), &Body(body));
  EXPECT_NEAR(Pos(body).y, 0.15f, 3e-3f);  // dropped, it lands on its foot again
}

TEST_F(PhysicsTest, RigidbodyDisabledOnItsOwnLeavesItsColliderStaticUntilEnabledAgain) {
  Ground();
  auto& bit = BoxBit({0, 0.3f, 0}, 0.1f);
  Frames(2);
  Body(bit).SetEnabled(false);
  // The height is read here and not assumed to be 0.3, since the box may have begun to fall in the
  // two frames before.
  const float y = Pos(bit).y;
  Seconds(1);
  EXPECT_FLOAT_EQ(Pos(bit).y, y);
  EXPECT_EQ(bit.GetComponent<engine::Collider>()->attachedRigidbody(), nullptr);
  // The same collider must go from static back to being the body's shape, after which the box
  // falls the rest of the way.
  Body(bit).SetEnabled(true);
  Seconds(1.5);
  EXPECT_EQ(bit.GetComponent<engine::Collider>()->attachedRigidbody(), &Body(bit));
  EXPECT_NEAR(Pos(bit).y, 0.05f, 3e-3f);
}

TEST_F(PhysicsTest, RigidbodyEnabledAgainClaimsTheCollidersAddedBelowItMeanwhile) {
  Ground();
  auto& bit = BoxBit({0, 0.3f, 0}, 0.1f);
  Frames(2);
  Body(bit).SetEnabled(false);
  // The body is out of the world before the part exists, so the new sphere finds no active body to
  // join and has to be claimed later.
  Frames(2);
  auto& part = scene.CreateObject("Part", &bit.transform());
  part.transform().SetLocalPosition({0.2f, 0, 0});
  auto& sphere = part.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.05f);
  Frames(2);
  // Confirms that the sphere stands alone at this point; otherwise the later check would not show
  // that enabling the body claimed it.
  ASSERT_EQ(sphere.attachedRigidbody(), nullptr);
  Body(bit).SetEnabled(true);
  Seconds(1.5);
  EXPECT_EQ(sphere.attachedRigidbody(), &Body(bit));
  EXPECT_EQ(bit.GetComponent<engine::Collider>()->attachedRigidbody(), &Body(bit));
  // One body: the part came down with it.
  EXPECT_NEAR(part.transform().position().y, Pos(bit).y, 0.06f);
  // Box and sphere both reach 0.05 below their centres, so the pair should settle near that
  // height; the wider limit leaves room for some tilt.
  EXPECT_LT(Pos(bit).y, 0.1f);
}

struct Removal {
  const char* what;
  // Takes away the support of the upper bit. The scene is passed along for the case that destroys
  // the object.
  std::function<void(engine::Scene& scene, engine::SceneObject& below)> remove;
};

void PrintTo(const Removal& r, std::ostream* os) { *os << r.what; }

class SleepingSupportTest : public PhysicsTest, public testing::WithParamInterface<Removal> {};

// Bullet leaves a sleeping body asleep when what it rests on goes; the world wakes it.
TEST_P(SleepingSupportTest, BitRestingOnARemovedBitWakesAndFalls) {
  Ground();
  auto& below = BoxBit({0, 0.05f, 0}, 0.1f, "Below");
  // Stacked exactly on the lower box: 0.1 + 0.05 = 0.15. Once the support is gone it should drop
  // by one box height, to 0.05.
  auto& above = BoxBit({0, 0.15f, 0}, 0.1f, "Above");
  Seconds(3);
  ASSERT_TRUE(Body(above).IsSleeping());
  GetParam().remove(scene, below);
  Seconds(1);
  EXPECT_NEAR(Pos(above).y, 0.05f, 3e-3f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Removals, SleepingSupportTest,
    testing::Values(Removal{"deactivated", [](engine::Scene&, engine::SceneObject& o) { o.SetActive(false); }},
                    Removal{"destroyed", [](engine::Scene& s, engine::SceneObject& o) { s.Destroy(o); }},
                    Removal{"turned into a trigger", [](engine::Scene&, engine::SceneObject& o) {
                              // The object stays where it is, but a trigger holds nothing up, so
                              // the upper box has to fall through it.
                              o.GetComponent<engine::Collider>()->SetIsTrigger(true);
                            }}));

TEST_F(PhysicsTest, GroundMovedAndDisabledInOneFrameStaysOutOfTheWorld) {
  auto& ground = Ground();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  Seconds(0.5);
  // The move and the deactivation reach the world together, and handling the move must not put the
  // ground back. If it did, the box would come to rest at -0.15 and would not pass -1.
  ground.transform().SetPosition({0, -0.2f, 0});
  ground.SetActive(false);
  Seconds(1);
  EXPECT_LT(Pos(bit).y, -1);
}

// Colliders on child objects go before their body when a tree is destroyed, or alone.
TEST_F(PhysicsTest, BodiesWithCollidersOnChildrenAreDestroyedCleanly) {
  Ground();
  // One round destroys the part before its body, the other destroys the whole tree with a single
  // call.
  for (bool childFirst : {true, false}) {
    auto& body = BoxBit({0, 0.3f, 0}, 0.1f, "Body");
    auto& part = scene.CreateObject("Part", &body.transform());
    part.transform().SetLocalPosition({0.2f, 0, 0});
    part.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    Frames(3);
    if (childFirst) {
      scene.Destroy(part);
      Frames(3);
    }
    scene.Destroy(body);
    Frames(3);
  }
  // A body or collider left behind by either round would raise this count.
  EXPECT_EQ(world.objectCount(), 1);  // the ground
}

// A kinematic body is built where it stands, so its first step does not move it there from
// the origin at speed and fling what it touches.
TEST_F(PhysicsTest, KinematicBodyAppearingOnABitLeavesItAtRest) {
  Ground();
  auto& bit = BoxBit({3, 0.05f, 0}, 0.1f);
  Seconds(1);
  auto& lid = scene.CreateObject("Lid");
  // The lid is 0.1 thick, so its underside is at 0.1, exactly on top of the bit: they touch
  // without overlapping.
  lid.transform().SetPosition({3, 0.15f, 0});
  lid.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.1f, 0.3f});
  // Made kinematic before the first frame runs, so the lid does not spend a step as a falling
  // body.
  lid.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  Frames(1);
  EXPECT_LT(Body(bit).velocity().magnitude(), 0.1f);
  // A velocity worked out from a jump of 3 units within one step would show up here.
  EXPECT_NEAR(Body(lid).velocity().magnitude(), 0, 1e-4f);
  Seconds(0.5);
  EXPECT_NEAR(Pos(bit).x, 3, 2e-3f);
  EXPECT_NEAR(Pos(bit).y, 0.05f, 2e-3f);
}

// Contacts of sleeping bodies are kept without being looked at again; waking them does not
// end or restart what still touches.
TEST_F(PhysicsTest, PairsOfSleepingBitsLastThroughSleepAndWaking) {
  Ground();
  auto& volume = TriggerBox({0, 0.1f, 0}, {1, 0.4f, 1});
  auto& volumeLog = volume.AddComponent<ContactLog>();
  auto& bit = BoxBit({0, 0.05f, 0}, 0.1f);
  auto& bitLog = bit.AddComponent<ContactLog>();
  Seconds(3);
  ASSERT_TRUE(Body(bit).IsSleeping());
  // A stretch asleep and a stretch awake follow; the counts below would rise if the pairs were
  // dropped and found again in either of them.
  Seconds(2);
  Body(bit).WakeUp();
  Seconds(1);
  EXPECT_EQ(volumeLog.Count("TriggerEnter"), 1);
  EXPECT_EQ(volumeLog.Count("TriggerExit"), 0);
  EXPECT_EQ(bitLog.Count("CollisionEnter"), 1);
  // Moving the volume away ends the pair even though the bit sleeps.
  ASSERT_TRUE(Body(bit).IsSleeping() || Body(bit).velocity().magnitude() < 0.01f);
  volume.transform().SetPosition({3, 0.1f, 0});
  Frames(2);
  EXPECT_EQ(volumeLog.Count("TriggerExit"), 1);
}

// A trigger on a child of a falling body travels with it as Bullet moves the body.
TEST_F(PhysicsTest, TriggerCarriedByAFallingBodyMeetsTheGroundBeforeTheBodyDoes) {
  auto& ground = Ground();
  auto& groundLog = ground.AddComponent<ContactLog>();
  auto& body = BoxBit({0, 1, 0}, 0.1f, "Faller");
  auto& sensor = scene.CreateObject("Sensor", &body.transform());
  // The sensor reaches 0.2 + 0.1 = 0.3 below the body's centre, while the box reaches only 0.05,
  // so the trigger arrives well ahead.
  sensor.transform().SetLocalPosition({0, -0.2f, 0});
  auto& reach = sensor.AddComponent<engine::SphereCollider>();
  reach.SetRadius(0.1f);
  reach.SetIsTrigger(true);
  // Runs frame by frame to stop as soon as the event arrives. The limit of 200 frames of 0.02, or
  // 4 seconds, turns a missing event into a failed assertion instead of an endless loop.
  for (int i = 0; i < 200 && groundLog.Count("TriggerEnter") == 0; ++i) scene.RunFrame(0.02f);
  ASSERT_EQ(groundLog.Count("TriggerEnter"), 1);
  // The box is still in the air, and the sensor's own touch must be reported as a trigger event
  // and not as a collision.
  EXPECT_EQ(groundLog.Count("CollisionEnter"), 0);
  // Contact begins when the body is at about 0.3; the limits leave room for the distance it falls
  // within a step.
  EXPECT_GT(Pos(body).y, 0.1f);
  EXPECT_LT(Pos(body).y, 0.35f);
}

}  // namespace
}  // namespace physics_test
