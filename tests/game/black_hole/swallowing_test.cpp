/*
 * Exercises the components that act on bodies near the hole: the volume that swallows them, the
 * sphere that frees bits carried by an animation, the trigger that switches layers and the
 * attractor that pulls. The objects are built in code, a body is dropped or moved into reach, and
 * a few frames are run so that the physics step can report the contact before the outcome is read.
 * Bits come from the pool, while plain scene objects serve as the counterexample that has to be
 * left alone. The force and size formulas are also called directly, without physics, to pin their
 * exact numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/layer_mask.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/black_hole/change_ball_layer.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/new_attractor.hpp"
#include "game/level/level.hpp"
#include "game_fixture.hpp"

namespace {

using engine::SceneObject;
using engine::Vector3;
using pluxo::BlackHoleDestroyer;
using pluxo::State;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The raw pointers below are filled in by the callback in SetUp and point at objects owned by the
// scene. They are null until BuildGame has run.
class SwallowingTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakePool();
    BuildGame([this](pluxo::GameController& g) {
      level = &scene.CreateObject("Level").AddComponent<pluxo::Level>();
      g.Level = level;
      holeObject = &scene.CreateObject("BlackHole");
      hole = &holeObject->AddComponent<pluxo::BlackHole>();
      fever = &scene.CreateObject("Fever", &holeObject->transform()).AddComponent<pluxo::Fever>();
      hole->Fever = fever;
      level->BlackHole = hole;
      // The swallowing volume: a trigger box below the track.
      auto& volume = scene.CreateObject("Swallow", &holeObject->transform());
      // The volume is a child of the hole, so it follows the hole. With its centre at y = -1 and a
      // height of 0.4 it spans -1.2 to -0.8.
      volume.transform().SetLocalPosition({0, -1, 0});
      auto& box = volume.AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize({1, 0.4f, 1});
      volume.AddComponent<BlackHoleDestroyer>().BlackHole = hole;
    });
    // One frame passes before Resume, so the components are running when the hole is switched on.
    Frames(1);
    hole->Resume();
  }

  // Puts a pooled bit 0.1 above the top of the volume (-0.7 against -0.8), so that it has to fall
  // in. It must be non-kinematic for gravity to move it and must detect collisions for the trigger
  // to notice it.
  SceneObject& Drop(const char* kind, float scale = 0.1f) {
    SceneObject* bit = pool->Spawn(kind, {0, -0.7f, 0}, engine::Quaternion::identity());
    bit->transform().SetLocalScale({scale, scale, scale});
    auto* body = bit->GetComponent<engine::Rigidbody>();
    body->SetIsKinematic(false);
    body->SetDetectCollisions(true);
    return *bit;
  }

  pluxo::Level* level = nullptr;
  SceneObject* holeObject = nullptr;
  pluxo::BlackHole* hole = nullptr;
  pluxo::Fever* fever = nullptr;
};

// With the flag false an axis is multiplied by 19 (0.1 gives 1.9), and with it true by 13.68,
// which is 72 % of that. The uneven scale in the last line shows that the axes are measured
// independently.
TEST_F(SwallowingTest, TheSizeMeasureOfASwallowedBit) {
  ExpectNear(BlackHoleDestroyer::SwallowMeasure({0.1f, 0.1f, 0.1f}, true), {1.368f, 1.368f, 1.368f}, 1e-5f);
  ExpectNear(BlackHoleDestroyer::SwallowMeasure({0.1f, 0.1f, 0.1f}, false), {1.9f, 1.9f, 1.9f}, 1e-5f);
  ExpectNear(BlackHoleDestroyer::SwallowMeasure({0.1f, 0.2f, 0.05f}, false), {1.9f, 3.8f, 0.95f}, 1e-5f);
}

TEST_F(SwallowingTest, ASwallowedBitReturnsToThePoolPaysItsGemsOnceAndFeedsFeverOnlyWhilePlaying) {
  struct Case {
    std::string what;
    const char* kind;
    bool playing;
    int gems;
    float feverPoints;  // one bucket for a measure of 1.9^3 = 6.859
  };
  // The two gem cases differ in the game state alone: gems are paid while waiting as well, but
  // fever gets nothing. The cube shows the reverse, fever points without gems.
  const Case cases[] = {
      {"a gem while playing", "Gem", true, 3, 2},
      {"a cube while playing", "Cube", true, 0, 2},
      {"a gem while waiting", "Gem", false, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game->SetGameState(c.playing ? State::Playing : State::WaitingToStart);
    wallet->SetCollectedGem(0);
    // The wallet and the swallow count are put back to zero for each case. The second case expects
    // 2 fever points again and not 4, so the points of the first must be gone by then too.
    hole->Resume();
    hole->SwallowedCount = 0;
    SceneObject& bit = Drop(c.kind);
    Frames(20);
    EXPECT_FALSE(bit.activeSelf());
    // An inactive bit is not enough: it also has to hang under the pool again, or it could not be
    // told from one that was merely switched off.
    EXPECT_EQ(bit.transform().parent(), &pool->transform()) << "back in the pool";
    EXPECT_EQ(wallet->CollectedGem(), c.gems);
    EXPECT_FLOAT_EQ(fever->currentCount(), c.feverPoints);
    // The bit may touch the volume during several of the 20 frames, yet it has to be counted a
    // single time.
    EXPECT_EQ(hole->SwallowedCount, 1);
  }
}

TEST_F(SwallowingTest, UntaggedBodiesPassTheSwallowingVolume) {
  game->SetGameState(State::Playing);
  // Same position and scale as a bit from Drop, so the difference lies in what the object is and
  // not in where it falls.
  auto& stranger = scene.CreateObject("Stranger");
  stranger.transform().SetPosition({0, -0.7f, 0});
  stranger.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  stranger.AddComponent<engine::Rigidbody>();
  stranger.AddComponent<engine::BoxCollider>();
  Frames(20);
  EXPECT_TRUE(stranger.activeSelf());
  EXPECT_EQ(hole->SwallowedCount, 0);
}

class AnimationKillerTest : public testing_support::GameTest {};

TEST_F(AnimationKillerTest, ABitCarriedIntoTheSphereIsFreedUnderTheKilledRoot) {
  MakePool();
  auto& killedRoot = scene.CreateObject("KilledAnimRoot");
  scene.BeginConstruction();
  auto& sphereObject = scene.CreateObject("AnimKiller");
  auto& sphere = sphereObject.AddComponent<engine::SphereCollider>();
  // Radius and KilledRoot are set before construction ends. The radius given here is the one the
  // killer later reports as its default.
  sphere.SetIsTrigger(true);
  sphere.SetRadius(0.2f);
  auto& killer = sphereObject.AddComponent<pluxo::BlackHoleAnimationKiller>();
  killer.KilledRoot = &killedRoot.transform();
  scene.EndConstruction();

  auto& carrier = scene.CreateObject("Moving Root");
  carrier.transform().SetPosition({1, 0, 0});
  SceneObject* bit = pool->Spawn("Cube", {1, 0, 0}, engine::Quaternion::identity(), &carrier.transform());
  bit->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
  auto* body = bit->GetComponent<engine::Rigidbody>();
  // A kinematic bit is moved by its parent alone, like one that an animation carries. That lets
  // the test place it exactly by moving the carrier.
  body->SetIsKinematic(true);
  Frames(2);
  EXPECT_EQ(bit->transform().parent(), &carrier.transform()) << "out of reach";

  // The bit follows its carrier to 0.1 from the centre, inside the radius of 0.2. It must then
  // change parent, so that the carrier no longer drags it, and stop being kinematic, so that
  // physics can take it over.
  carrier.transform().SetPosition({0.1f, 0, 0});
  Frames(2);
  EXPECT_EQ(bit->transform().parent(), &killedRoot.transform());
  EXPECT_FALSE(body->isKinematic());

  EXPECT_FLOAT_EQ(killer.defaultColliderRadius(), 0.2f);
  killer.SetColliderRadius(0.5f);
  EXPECT_FLOAT_EQ(sphere.radius(), 0.5f);
  // Resetting goes back to the remembered 0.2, not to the last value set.
  killer.ResetColliderRadius();
  EXPECT_FLOAT_EQ(sphere.radius(), 0.2f);
}

class ChangeBallLayerTest : public testing_support::GameTest {};

TEST_F(ChangeBallLayerTest, BitsTakeOneLayerInsideTheVolumeAndAnotherOnLeavingIt) {
  MakePool();
  const int onSurface = engine::LayerMask::NameToLayer("ObjectOnSurface");
  const int inHole = engine::LayerMask::NameToLayer("ObjectInHole");
  auto& volume = scene.CreateObject("LayerSwitch");
  auto& box = volume.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({1, 1, 1});
  auto& change = volume.AddComponent<pluxo::ChangeBallLayer>();
  change.LayerOnEnter = inHole;
  change.LayerOnExit = onSurface;

  // The bit starts at x = 3, well outside the volume, which reaches 0.5 from the origin. Both
  // bodies are kinematic, so neither drifts and the bit enters and leaves exactly when it is
  // moved.
  SceneObject* bit = pool->Spawn("Sphere", {3, 0, 0}, engine::Quaternion::identity());
  bit->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
  bit->SetLayer(onSurface);
  bit->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  // The stranger stays at the origin, inside the volume from the start, and so has every chance to
  // be switched by mistake.
  auto& stranger = scene.CreateObject("Stranger");
  stranger.SetLayer(onSurface);
  stranger.transform().SetLocalScale({0.05f, 0.05f, 0.05f});
  stranger.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  stranger.AddComponent<engine::SphereCollider>();
  Frames(2);

  bit->transform().SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_EQ(bit->layer(), inHole);
  EXPECT_EQ(stranger.layer(), onSurface) << "untagged objects keep their layer";
  bit->transform().SetPosition({3, 0, 0});
  Frames(2);
  EXPECT_EQ(bit->layer(), onSurface);
}

class NewAttractorTest : public testing_support::GameTest {
 protected:
  // The fever values differ from the normal ones throughout, so a result shows which set was used.
  // The frame at the end lets the component start with the fields already filled in.
  pluxo::NewAttractor& MakeAttractor() {
    auto& o = scene.CreateObject("Attractor");
    auto& attractor = o.AddComponent<pluxo::NewAttractor>();
    attractor.OuterRange = 0.5f;  // strength factor 1 - 1 / 0.25 = -3: towards the centre
    attractor.OuterRangeForce = 2;
    attractor.DownForce = -7;
    attractor.DownForceRange = 0.1f;
    attractor.DownForceOffsetY = -0.2f;
    attractor.FeverOuterRange = 1;
    attractor.FeverOuterRangeForce = 4;
    attractor.FeverDownForceRange = 0.3f;
    attractor.FeverDownForce = -9;
    attractor.FeverDownForceOffsetY = -0.1f;
    Frames(1);
    return attractor;
  }
};

TEST_F(NewAttractorTest, AFixedPullTowardsTheCentreAndAFixedPushDownNearThePointBelow) {
  pluxo::NewAttractor& attractor = MakeAttractor();
  struct Case {
    std::string what;
    Vector3 body;
    bool fever;
    Vector3 force;
  };
  // The normal pull is 2 x -3 = -6 whatever the distance. The push acts around the point at y =
  // -0.2, or -0.1 in fever: a body at y = -0.25 is 0.05 from it and inside the range of 0.1. In
  // the last case the distance is sqrt(0.05) to the centre and 0.2 to the lower point, within 0.3.
  // Its y is the bare -9, so the push replaces the pull's own y part instead of adding to it.
  const Case cases[] = {
      {"to the side", {0.3f, 0, 0}, false, {-6, 0, 0}},
      {"farther to the side, same strength", {0.45f, 0, 0}, false, {-6, 0, 0}},
      {"near the point below", {0, -0.25f, 0}, false, {0, -7, 0}},
      {"at the centre", {0, 0, 0}, false, {0, 0, 0}},
      // Fever keeps the first-run range in the strength: 4 x (1 - 1 / 0.25) = -12.
      {"to the side in fever", {0.3f, 0, 0}, true, {-12, 0, 0}},
      {"in the wider push of fever", {0.2f, -0.1f, 0}, true, {-12 * 0.2f / std::sqrt(0.05f), -9, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fever)
      attractor.StartFever();
    else
      attractor.StopFever();
    ExpectNear(attractor.ForceAt({0, 0, 0}, c.body), c.force, 1e-4f);
  }
}

TEST_F(NewAttractorTest, BodiesInRangeArePulledEachStep) {
  MakeAttractor();
  auto& o = scene.CreateObject("Body");
  o.SetLayer(engine::LayerMask::NameToLayer("ObjectOnSurface"));
  o.transform().SetPosition({0.3f, 0, 0});
  auto& body = o.AddComponent<engine::Rigidbody>();
  // Without gravity the y velocity stays zero and the pull is the one thing that moves the body.
  body.SetUseGravity(false);
  o.AddComponent<engine::SphereCollider>().SetRadius(0.01f);
  Frames(2, scene.time.fixedDeltaTime);  // it enters the world in the first step, is pulled in the second
  // One step of 0.02 s under a force of -6 gives a velocity of -0.12. A second pull would double
  // it and fail the tolerance.
  ExpectNear(body.velocity(), {-6 * 0.02f, 0, 0}, 2e-3f);
}

}  // namespace
