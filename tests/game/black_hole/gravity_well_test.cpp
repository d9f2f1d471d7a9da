#include "game/black_hole/gravity_well.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/physics/layer_mask.hpp"
#include "fake_native_bridge.hpp"
#include "game/black_hole/taptic_handler.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/ui/settings_controller.hpp"
#include "game_fixture.hpp"

namespace {

using engine::Vector3;
using pluxo::GravityWell;

class GravityWellTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    pluxo::TapticHandler::Reset();
    BuildGame([this](pluxo::GameController& g) {
      g.Settings = &scene.CreateObject("Settings").AddComponent<pluxo::SettingsController>();
    });
    hole = &scene.CreateObject("BlackHole");
    hole->transform().SetPosition({0, 0, 5});
    auto& body = hole->AddComponent<engine::Rigidbody>();
    body.SetMass(2);
    body.SetUseGravity(false);
    hole->SetLayer(engine::LayerMask::NameToLayer("ObjectOnSurface"));
    hole->AddComponent<engine::SphereCollider>().SetRadius(0.01f);
    well = &hole->AddComponent<GravityWell>();
    Frames(1, 1.0f);  // first run, and a second of real time clear of the haptic throttle
    pluxo::GameController::Instance->Settings->VibrationOn = true;  // a fresh phone starts with it off
  }
  ~GravityWellTest() override {
    pluxo::TapticHandler::Reset();
    testing_support::UninstallNativeBridge();
  }

  // A weightless ball of radius 0.01 at `offset` from the hole, on the layer bits are made on.
  engine::Rigidbody& Body(Vector3 offset, const char* layer = "ObjectOnSurface") {
    auto& o = scene.CreateObject("Body");
    o.SetLayer(engine::LayerMask::NameToLayer(layer));
    o.transform().SetPosition(hole->transform().position() + offset);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    o.AddComponent<engine::SphereCollider>().SetRadius(0.01f);
    return body;
  }
  // One physics step. A body made since the last step enters the world in its first step, after
  // the pull has looked for bodies, so it is pulled from its second step on.
  void Step(int steps = 1) { Frames(steps, scene.time.fixedDeltaTime); }
  static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
  }

  std::shared_ptr<testing_support::FakeNativeBridge> bridge = testing_support::InstallFakeNativeBridge();
  engine::SceneObject* hole = nullptr;
  GravityWell* well = nullptr;
};

TEST_F(GravityWellTest, ThePullOfTheCoreAndOfTheRimByOffset) {
  struct Case {
    std::string what;
    Vector3 bodyOffset;  // body position minus hole position
    bool fever;
    Vector3 force;
  };
  const Case cases[] = {
      // s = 0.0125: in the core, 10 x mass x (-0.1, -0.5, 0).
      {"core, above and to the right", {0.1f, 0.05f, 0}, false, {-2, -10, 0}},
      {"core, at the centre's height", {0.05f, 0, 0}, false, {-1, -10, 0}},
      {"core, behind", {0, 0, -0.1f}, false, {0, -10, 2}},
      // s = MaxForceRange^2 exactly: the core test is strict, so the rim formula applies.
      {"edge of the core", {0.22f, 0, 0}, false, Vector3{-0.22f, -0.5f, 0} * (2 / (0.0484f + 0.25f))},
      {"rim at 0.25", {0.25f, 0, 0}, false, Vector3{-0.25f, -0.5f, 0} * (2 / (0.0625f + 0.25f))},
      {"same body in fever: inside the wider core", {0.25f, 0, 0}, true, {-5, -10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fever)
      well->StartFever();
    else
      well->StopFever();
    ExpectNear(well->ForceFor(-1 * c.bodyOffset), c.force, 1e-4f);
  }
}

TEST_F(GravityWellTest, ThePullIsCappedAndVanishesFarAway) {
  hole->GetComponent<engine::Rigidbody>()->SetMass(5000);
  ExpectNear(well->ForceFor({-0.1f, 0, 0}), Vector3{-0.1f, -0.5f, 0} * GravityWell::MaxPull, 1e-2f);
  ExpectNear(well->ForceFor({4000, 0, 0}), {}, 0);
}

TEST_F(GravityWellTest, ABodyInRangeIsPulledEachStepByItsForce) {
  engine::Rigidbody& body = Body({0.1f, 0.05f, 0});
  Step();
  ASSERT_EQ(body.velocity().sqrMagnitude(), 0.0f);
  Step();
  // Force (-2, -10, 0) on a body of mass 1 for one step of 0.02 s.
  ExpectNear(body.velocity(), {-0.04f, -0.2f, 0}, 2e-3f);
}

TEST_F(GravityWellTest, OnlyBodiesOnTheTwoBitLayersAndInRangeArePulled) {
  struct Case {
    std::string what;
    Vector3 offset;
    const char* layer;
    bool pulled;
  };
  const Case cases[] = {
      {"on the surface", {0.2f, 0, 0}, "ObjectOnSurface", true},
      {"in the hole", {0.2f, 0, 0}, "ObjectInHole", true},
      {"on another layer", {0.2f, 0, 0}, "Default", false},
      {"out of range", {0.35f, 0, 0}, "ObjectOnSurface", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Rigidbody& body = Body(c.offset, c.layer);
    Step(2);
    EXPECT_EQ(body.velocity().sqrMagnitude() > 1e-6f, c.pulled);
    scene.Destroy(body.gameObject());
  }
}

TEST_F(GravityWellTest, TheHolesOwnBodyIsNeverPulled) {
  Body({0.2f, 0, 0});
  Step(5);
  EXPECT_EQ(hole->GetComponent<engine::Rigidbody>()->velocity().sqrMagnitude(), 0.0f);
}

TEST_F(GravityWellTest, OnlyABodyCloserThanMinRangeTicksTheHaptic) {
  struct Case {
    Vector3 offset;
    bool ticks;
  };
  // s = 0.0125 is not below MinRange^2 = 0.01; s = 0.0025 is.
  for (const Case& c : {Case{{0.1f, 0.05f, 0}, false}, Case{{0.05f, 0, 0}, true}}) {
    SCOPED_TRACE(c.ticks);
    pluxo::TapticHandler::Reset();
    engine::Rigidbody& body = Body(c.offset);
    Step(2);
    EXPECT_EQ(pluxo::TapticHandler::lastTime() > 0, c.ticks);
    scene.Destroy(body.gameObject());
    Step();
  }
}

TEST_F(GravityWellTest, BadSceneValuesAreLoggedAndReplacedByTheDefaults) {
  auto& other = scene.CreateObject("Other");
  other.AddComponent<engine::Rigidbody>();
  auto& bad = other.AddComponent<GravityWell>();
  bad.MaxRange = -1;
  bad.FeverDownForce = std::numeric_limits<float>::quiet_NaN();
  testing_support::LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count("[GravityWell]"), 2u);
  EXPECT_FLOAT_EQ(bad.MaxRange, 0.3f);
  EXPECT_FLOAT_EQ(bad.FeverDownForce, -0.5f);
  EXPECT_FLOAT_EQ(bad.maxRange(), 0.3f);
}

}  // namespace
