/*
 * Sends haptic requests through a fake native bridge and checks the strength, muting and
 * throttling of the buzzes it records. The handler's state is static, so the fixture resets it
 * before and after each test. The fixture also builds a game controller, turns vibration on and
 * lets a second pass, so that a test's first tick gets through.
 */
#include "game/black_hole/taptic_handler.hpp"

#include <gtest/gtest.h>

#include "fake_native_bridge.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/ui/settings_controller.hpp"
#include "scene_fixture.hpp"

namespace {

using pluxo::TapticHandler;

class TapticHandlerTest : public testing_support::SceneTest {
 protected:
  // The member initialiser runs before SetUp, so the fake is in place by the time the game objects
  // are built.
  std::shared_ptr<testing_support::FakeNativeBridge> fake = testing_support::InstallFakeNativeBridge();
  pluxo::SettingsController* settings = nullptr;

  void SetUp() override {
    TapticHandler::Reset();
    scene.BeginConstruction();
    settings = &scene.CreateObject("Settings").AddComponent<pluxo::SettingsController>();
    auto& game = scene.CreateObject("GameController").AddComponent<pluxo::GameController>();
    game.Settings = settings;
    scene.EndConstruction();
    ASSERT_EQ(pluxo::GameController::Instance, &game);
    settings->VibrationOn = true;  // the fake bridge is a phone, where a fresh install starts with it off
    Frames(1, 1.0f);               // one second of real time, clear of the start-up throttle
  }
  ~TapticHandlerTest() override {
    TapticHandler::Reset();
    testing_support::UninstallNativeBridge();
  }
};

TEST_F(TapticHandlerTest, WithVibrationOffNeitherCallReachesTheBridgeAndTheThrottleStays) {
  settings->VibrationOn = false;
  TapticHandler::ObjectInBlackHole();
  TapticHandler::Died();
  EXPECT_TRUE(fake->calls.empty());
  EXPECT_TRUE(fake->created.empty());
  // The scene clock has already run a second, so a last time still at 0 shows that a muted call
  // does not count as a tick.
  EXPECT_EQ(TapticHandler::lastTime(), 0.0);
}

TEST_F(TapticHandlerTest, DeathGivesTheErrorBuzz) {
  TapticHandler::Died();
  EXPECT_EQ(fake->Amplitudes(), std::vector<int>{255});
}

// `gap` is in seconds of real time; `ticks` is the total number of buzzes expected, the first
// call's included.
struct ThrottleCase {
  float gap;
  size_t ticks;
};

class TapticThrottle : public TapticHandlerTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(TapticThrottle, TwoCallsThisFarApart) {
  TapticHandler::ObjectInBlackHole();
  TapticHandler::ObjectInBlackHole();  // same instant: always throttled
  Frames(1, GetParam().gap);
  TapticHandler::ObjectInBlackHole();
  // With a gap of 0.01 s the third call is dropped too, leaving {128}; with 0.03 s it passes,
  // giving {128, 128}.
  EXPECT_EQ(fake->Amplitudes(), std::vector<int>(GetParam().ticks, 128));
}

INSTANTIATE_TEST_SUITE_P(Gaps, TapticThrottle, ::testing::Values(ThrottleCase{0.01f, 1}, ThrottleCase{0.03f, 2}));

// The throttle reads the game's scene clock, whichever scene was made last.
TEST_F(TapticHandlerTest, ASecondSceneDoesNotStealTheThrottlesClock) {
  // Made after the fixture's scene and not advanced by Frames: if the throttle read this clock, no
  // time would seem to pass and the second tick would be dropped.
  engine::Scene other;
  TapticHandler::ObjectInBlackHole();
  Frames(1, 0.03f);
  TapticHandler::ObjectInBlackHole();
  EXPECT_EQ(fake->Amplitudes().size(), 2u);
  EXPECT_DOUBLE_EQ(TapticHandler::lastTime(), scene.time.unscaledTime);
}

TEST_F(TapticHandlerTest, TheThrottleCountsRealTimeNotSlowedGameTime) {
  scene.time.timeScale = 0.1f;
  TapticHandler::ObjectInBlackHole();
  Frames(1, 0.03f);  // 0.003 s of game time, 0.03 s of real time
  TapticHandler::ObjectInBlackHole();
  EXPECT_EQ(fake->Amplitudes().size(), 2u);
}

}  // namespace
