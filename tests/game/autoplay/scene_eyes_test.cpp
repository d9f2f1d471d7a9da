/*
 * Checks how the autoplay player's picture of the game is built: Look turns a scene and its level
 * runner into a PlayerView, and ReadLimits fetches the bounds for steering. The first tests use a
 * small scene put together by hand and may call Look repeatedly on the same eyes, because motion
 * is found by comparing frames. The last test loads the real game headless, since it needs the
 * touch controller that the small scene lacks. Both calls return false and name the absent part in
 * a string.
 */
#include <gtest/gtest.h>

#include "engine/assets/component_registry.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/scene_eyes.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "headless_game_fixture.hpp"
#include "scene_fixture.hpp"

using namespace pluxo;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Stands in for the gem component: the eyes know gems by the registered name alone.
struct TestGem : engine::Component {};

// The character at the origin, the camera behind and above it looking down the track.
class SceneEyesTest : public testing_support::SceneTest {
 protected:
  // Links the level to the hole, its fever and the character, because the eyes reach them through
  // the level runner. The hole gets no touch controller, and SaysWhatIsMissing relies on that.
  void SetUp() override {
    engine::Screen::SetSize(540, 960);
    engine::ComponentRegistry::Instance().Register<TestGem>(SceneEyes::GemComponent);
    SceneObject& camera = scene.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<engine::Camera>();
    camera.transform().SetPositionAndRotation({0, 1.6f, -1.4f}, engine::Quaternion::Euler(35, 0, 0));
    level = &scene.CreateObject("Level").AddComponent<Level>();
    hole = &scene.CreateObject("BlackHole");
    level->BlackHole = &hole->AddComponent<BlackHole>();
    hole->transform().SetPosition({0.3f, 0, 0.6f});
    hole->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    fever = &scene.CreateObject("Fever").AddComponent<Fever>();
    level->BlackHole->Fever = fever;
    ball = &scene.CreateObject("ProtectBall");
    level->ProtectBall = &ball->AddComponent<ProtectBall>();
    ball->transform().SetPosition({0, 0.05f, 0});
  }

  // Returns the object so that a test can go on to move it, deactivate it or add a component.
  SceneObject& Bit(const char* name, Vector3 at, const char* tag = SceneEyes::BitTag) {
    SceneObject& o = scene.CreateObject(name);
    o.tag = tag;
    o.transform().SetPosition(at);
    return o;
  }

  // Carries what it saw from one Look to the next; each test gets a new fixture and so starts
  // without remembered positions.
  SceneEyes eyes;
  PlayerView view;
  std::string missing;
  Level* level = nullptr;
  SceneObject* hole = nullptr;
  SceneObject* ball = nullptr;
  Fever* fever = nullptr;
};

}  // namespace

// Each rejected object breaks one condition: z = -3 lies behind the camera at z = -1.4, x = 30 is
// far outside its view, one is inactive and one has another tag. The index checks also expect the
// two that remain in the order they were created.
TEST_F(SceneEyesTest, SeesTheActiveTaggedBitsInFrontOfTheCameraAndTellsGems) {
  Bit("Ahead", {0.1f, 0.03f, 2});
  Bit("Gem", {-0.2f, 0.03f, 3}).AddComponent<TestGem>();
  Bit("Behind the camera", {0, 0.03f, -3});
  Bit("Far off to the side", {30, 0.03f, 2});
  Bit("Pooled", {0, 0.03f, 1}).SetActive(false);
  Bit("Scenery", {0, 0.03f, 1}, "Untagged");
  ASSERT_TRUE(eyes.Look(scene, level, view, missing)) << missing;
  ASSERT_EQ(view.bits.size(), 2u);
  EXPECT_EQ(view.bits[0].position, (Vector3{0.1f, 0.03f, 2}));
  EXPECT_FALSE(view.bits[0].isGem);
  EXPECT_TRUE(view.bits[1].isGem);
  EXPECT_EQ(view.ball, (Vector3{0, 0.05f, 0}));
  EXPECT_EQ(view.hole, (Vector3{0.3f, 0, 0.6f}));
  EXPECT_FLOAT_EQ(view.holeScale, 1.5f);
  EXPECT_FALSE(view.inFever);
}

TEST_F(SceneEyesTest, JudgesMotionFromFrameToFrame) {
  SceneObject& rolling = Bit("Rolling", {0.4f, 0.03f, 2});
  // Objects move after each Look, so the fourth and last one sees the bit at x = 0.37 after three
  // steps of -0.01. The expected speeds are therefore world units per frame, not per second.
  for (int frame = 0; frame < 4; ++frame) {
    ASSERT_TRUE(eyes.Look(scene, level, view, missing));
    rolling.transform().SetPosition(rolling.transform().position() + Vector3{-0.01f, 0, 0});
    ball->transform().SetPosition(ball->transform().position() + Vector3{0, 0, 0.01f});
  }
  ASSERT_EQ(view.bits.size(), 1u);
  EXPECT_NEAR(view.bits[0].velocity.x, -0.01f, 1e-6f);
  EXPECT_NEAR(view.ballSpeed, 0.01f, 1e-6f);
  fever->IsInFever = true;
  ASSERT_TRUE(eyes.Look(scene, level, view, missing));
  EXPECT_TRUE(view.inFever);
}

TEST_F(SceneEyesTest, SaysWhatIsMissing) {
  EXPECT_FALSE(eyes.Look(scene, nullptr, view, missing));
  EXPECT_EQ(missing, "the level runner");
  SteeringLimits limits;
  EXPECT_FALSE(SceneEyes::ReadLimits(level, limits, missing));
  EXPECT_EQ(missing, "the hole's touch controller");
  // Only the level's link is cleared. The ball object is still in the scene, so the eyes must go
  // by the link and not search for the character.
  level->ProtectBall = nullptr;
  EXPECT_FALSE(eyes.Look(scene, level, view, missing));
  EXPECT_EQ(missing, "the protected character");
}

// The limits as the game scene sets them up: the touch controller's own, and the reach ahead
// of the character that the level runner gives it.
class SceneEyesInTheGameTest : public autoplay_test::HeadlessGameTest {};

TEST_F(SceneEyesInTheGameTest, ReadsTheHolesLimitsAndTheScreenHeight) {
  AutoplayGame game(app, SessionSettings{});
  ASSERT_TRUE(game.loaded());
  Level* level = GameController::Instance->Level.get();
  ASSERT_NE(level, nullptr);
  auto* touch = level->BlackHole->GetComponent<BlackHoleTouchController>();
  ASSERT_NE(touch, nullptr);
  // Three different values, so that a limit read from the wrong field shows. MaxZ is left alone
  // because the level runner is what supplies it.
  touch->Sensitivity = 1.8f;
  touch->MaxX = 0.45f;
  touch->MinZ = -0.2f;
  SteeringLimits limits;
  std::string missing;
  ASSERT_TRUE(SceneEyes::ReadLimits(level, limits, missing)) << missing;
  EXPECT_FLOAT_EQ(limits.sensitivity, 1.8f);
  EXPECT_FLOAT_EQ(limits.screenHeight, static_cast<float>(app.settings().window.height));
  EXPECT_FLOAT_EQ(limits.maxX, 0.45f);
  EXPECT_FLOAT_EQ(limits.minZ, -0.2f);
  EXPECT_FLOAT_EQ(limits.maxZ, Level::TouchMaxZ);
}
