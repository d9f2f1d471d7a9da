// The level's end until the level-end screens exist, through the real game scene.
#include "game/ui/ui_controller.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/image.hpp"
#include "fake_analytics_backends.hpp"
#include "fake_native_bridge.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/level/level.hpp"
#include "game/level/level_piece.hpp"

using namespace pluxo;
using engine::Vector2;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class LevelEndTest : public ::testing::Test {
 protected:
  static engine::ApplicationSettings Headless() {
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Headless;
    return settings;
  }

  void SetUp() override {
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    ASSERT_TRUE(engine::Prefs::OpenInDataFolder());
    engine::Prefs::SetInt(GameController::RatedOncePrefKey, 1);
    engine::AssetDatabase::Instance().SetRoot("assets");
    engine::Input::Reset();
    ASSERT_TRUE(app.Open());
    engine::AttachEngineSystems(scene, app, {&input, true});
    ASSERT_TRUE(StartGameScene(scene));
    game = GameController::Instance;
    ASSERT_NE(game, nullptr);
    level = game->Level.get();
    ASSERT_NE(level, nullptr);
    Seconds(4.5f);  // the loading overlay keeps touches off at first
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::Prefs::Close();
    testing_support::UninstallNativeBridge();  // its writer thread writes into the folder
    std::filesystem::remove_all(dataFolder);
  }

  // Touches scripted before a frame reach the game in it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.RunOneFrame(scene));
  }
  // Frames until `seconds` of game time have passed.
  void Seconds(float seconds) {
    const double until = scene.time.time + seconds;
    for (int i = 0; i < 100000 && scene.time.time < until; ++i) Frames(1);
  }
  void Tap(Vector2 at) {
    input.TouchDown(1, at);
    Frames(1);
    input.TouchUp(1, at);
    Frames(1);
  }
  void Die() {
    ASSERT_EQ(game->GameState(), State::Playing);
    game->Died({0, 0, level->BallZ});
    ASSERT_EQ(game->GameState(), State::Dead);
  }
  // Until the death slow motion has ended.
  void SlowMotionOver() {
    for (int i = 0; i < 1000 && scene.time.timeScale < 1; ++i) Frames(1);
    ASSERT_EQ(scene.time.timeScale, 1);
  }

  // Middle of the screen, away from every element of the user interface.
  Vector2 Middle() const {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.4f};
  }

  std::filesystem::path dataFolder =
      std::filesystem::temp_directory_path() / ("pluxo_level_end_" + std::to_string(::getpid()));
  testing_support::FakePlatform platform;
  engine::Application app{Headless()};
  engine::ScriptedInputSource input;
  engine::Scene scene;
  GameController* game = nullptr;
  Level* level = nullptr;
};

}  // namespace

TEST_F(LevelEndTest, AfterADeathATapOnceTheSlowMotionIsOverRestartsTheSameLevel) {
  Tap(Middle());
  Die();
  Seconds(0.2f);
  Tap(Middle());
  EXPECT_EQ(game->GameState(), State::Dead) << "a tap during the slow motion is not taken";
  SlowMotionOver();
  Tap(Middle());
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 0);
  EXPECT_FLOAT_EQ(level->LevelProgress(), 0) << "the track is built again from its start";
  Frames(5);
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "the restarting tap does not also start the level";
  Tap(Middle());
  EXPECT_EQ(game->GameState(), State::Playing) << "the next touch starts it";
}

TEST_F(LevelEndTest, ATouchHeldFromBeforeTheDeathOrOnTheInterfaceDoesNotRestart) {
  input.TouchDown(1, Middle());
  Frames(2);
  Die();
  SlowMotionOver();
  input.TouchUp(1, Middle());
  Frames(2);
  EXPECT_EQ(game->GameState(), State::Dead) << "only a touch that went down after the slow motion";
  // The settings button's centre, 110 reference pixels in from the top right corner.
  const float scale = static_cast<float>(engine::Screen::height()) / 1920;
  const Vector2 settingsButton{static_cast<float>(engine::Screen::width()) - 110 * scale,
                               static_cast<float>(engine::Screen::height()) - 110 * scale};
  Tap(settingsButton);
  EXPECT_EQ(game->GameState(), State::Dead) << "a tap on the settings button is the button's";
}

TEST_F(LevelEndTest, APaidContinueIsNotRestartedAndTheNextTouchResumes) {
  Tap(Middle());
  Frames(2);
  // Into the first track piece: a continue clears the pieces up to the character's.
  ASSERT_FALSE(level->Pieces.empty());
  level->MoveItemsBy(level->Pieces.front()->transform().position().z - level->BallZ);
  Die();
  SlowMotionOver();
  GameController::OnRewardedFinished();  // as the video service does once a video has paid
  Frames(1);
  ASSERT_EQ(game->GameState(), State::Playing);
  const float stoppedAt = level->BallZ;
  Frames(10);
  EXPECT_FLOAT_EQ(level->BallZ, stoppedAt) << "the group waits for a touch";
  Tap(Middle());
  Seconds(0.5f);
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_GT(level->BallZ, stoppedAt + 0.2f) << "the touch resumed the level";
}

TEST_F(LevelEndTest, AWonLevelGoesOnToTheNextByItself) {
  Tap(Middle());
  Seconds(0.5f);
  level->MoveItemsBy(level->finishZ() - level->BallZ - 0.05f);
  Seconds(0.5f);
  ASSERT_EQ(game->GameState(), State::Won);
  Seconds(3);
  EXPECT_EQ(game->GameState(), State::Won) << "the won level stays for a while";
  Seconds(1.2f);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  EXPECT_EQ(game->CurrentLevel(), 1);
  EXPECT_EQ(level->levelMeta().Level, 1);
  Tap(Middle());
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(LevelEndTest, TheProgressBarFollowsTheLevel) {
  auto* ui = UiController::Instance;
  ASSERT_NE(ui, nullptr);
  engine::Image* fill = ui->LevelProgressFill.get();
  ASSERT_NE(fill, nullptr) << "the scene sets the bar";
  Tap(Middle());
  Seconds(3);
  EXPECT_GT(fill->fillAmount(), 0.05f);
  EXPECT_NEAR(fill->fillAmount(), level->LevelProgress(), 0.02f);
  ui->UpdateLevelProgress(1.7f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
  ui->UpdateLevelProgress(-3);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}
