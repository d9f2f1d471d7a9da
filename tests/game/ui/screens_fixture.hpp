/*
 * Runs the game scene headless for the screen tests and lets them steer it with scripted touches,
 * frame counts and direct calls into the game. SetUp gives the test an empty data folder and open
 * prefs, then Build writes the chosen prefs, starts the scene and waits for touches to be let
 * through. Helpers such as StartLevel, Die and Win check the state before or after they change it,
 * and they need a successful Build first. TearDown destroys the scene before it closes the prefs
 * and deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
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
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "fake_analytics_backends.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/level/level.hpp"
#include "game/platform/desktop_video_network_settings.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game/ui/ui_controller.hpp"

namespace screens_test {

// Rewarded videos whose availability the test sets; it remembers what was asked for.
class TestVideoAds : public pluxo::IVideoAds {
 public:
  bool ready = true;
  int shown = 0;
  // Says something about a request only once `shown` is above zero.
  pluxo::RewardType lastShown = pluxo::RewardType::Continue;

  void InitAds() override {}
  void GameEnded(bool) override {}
  void LevelStarted() override {}
  // Gives the same answer for every reward type.
  bool ShouldOfferRewardedVideo(pluxo::RewardType) override { return ready; }
  // Records the request and pays nothing; a test that wants the reward calls
  // GameController::OnRewardedFinished itself.
  void ShowRewarded(pluxo::RewardType type) override {
    ++shown;
    lastShown = type;
  }
};

struct SceneOptions {
  // Zero-based, so 4 is the level captioned "Level 5"; negative values are bonus levels or, when
  // staged, stage levels.
  int storedLevel = 0;
  bool staged = false;
  // Without the test's video service the game keeps its own, whose network never fills.
  bool videoService = false;
  // Read only when videoService is true.
  bool videosReady = true;
};

// The real game scene, headless, on scripted touches; the loading overlay has lifted.
class ScreensTest : public ::testing::Test {
 protected:
  static constexpr const char* StagedExperiment = "pb_20190823_staged_levels2";

  void SetUp() override {
    // Done before the folder is taken into use, so prefs left by an earlier run with the same
    // process id cannot leak in.
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    ASSERT_TRUE(engine::Prefs::OpenInDataFolder());
    platform.b->initialized = true;
    engine::AssetDatabase::Instance().SetRoot("assets");
    engine::Input::Reset();
    ASSERT_TRUE(app.Open());
  }
  // The scene goes first, while the prefs and the input it runs on are still there; the folder
  // goes last, after the prefs are closed.
  void TearDown() override {
    scene.reset();
    pluxo::DesktopVideoNetworkSettings::ForceAnswer(std::nullopt);
    engine::Input::Reset();
    engine::Prefs::Close();
    std::filesystem::remove_all(dataFolder);
  }

  // May be called again within a test: the old scene is replaced, while prefs not written here,
  // such as the saved gems, carry over.
  void Build(const SceneOptions& options = {}) {
    engine::Prefs::SetInt(pluxo::GameController::RatedOncePrefKey, 1);
    // The prefs have to be written before the scene starts, because the game takes its level from
    // them.
    engine::Prefs::SetInt(pluxo::GameController::LevelPrefKey, options.storedLevel);
    engine::Prefs::SetInt(StagedExperiment, options.staged ? 1 : 0);
    pluxo::DesktopVideoNetworkSettings::ForceAnswer(pluxo::VideoNetworkAnswer::NoFill);
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, app, {&input, true});
    ASSERT_TRUE(pluxo::StartGameScene(*scene));
    if (options.videoService) {
      // The scene owns the component; `videos` merely points to it.
      videos = &scene->CreateObject("VideoAds").AddComponent<TestVideoAds>();
      videos->ready = options.videosReady;
    }
    game = pluxo::GameController::Instance;
    ASSERT_NE(game, nullptr);
    // The game looks up its own video service during its first run, so this frame has to come
    // before `Ads` is replaced.
    Frames(1);
    if (videos) game->Ads = videos;  // in place of the one the game found on its first run
    ui = pluxo::UiController::Instance;
    ASSERT_NE(ui, nullptr);
    level = game->Level.get();
    ASSERT_NE(level, nullptr);
    Seconds(4.5f);  // the loading overlay keeps touches off at first
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.RunOneFrame(*scene));
  }
  // Frames until `seconds` of game time have passed.
  void Seconds(double seconds) {
    // Stops at the first frame that reaches the target, so it can run over by part of a frame. The
    // bound of 100000 frames ends the loop if game time stands still.
    const double until = scene->time.time + seconds;
    for (int i = 0; i < 100000 && scene->time.time < until; ++i) Frames(1);
  }
  void RealSeconds(double seconds) {
    // Counts unscaled time, which goes on whatever the scale of game time is.
    const double until = scene->time.unscaledTime + seconds;
    for (int i = 0; i < 100000 && scene->time.unscaledTime < until; ++i) Frames(1);
  }
  // Press and release get a frame each, so the scene sees them as two steps; a tap therefore costs
  // two frames.
  void Tap(engine::Vector2 at) {
    input.TouchDown(1, at);
    Frames(1);
    input.TouchUp(1, at);
    Frames(1);
  }
  // The centre of an element on the screen, in pixels from the lower-left corner.
  static engine::Vector2 CentreOf(const engine::Component& element) {
    // The element's object must have a RectTransform.
    const auto* rect = element.gameObject().GetComponent<engine::RectTransform>();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  void TapOn(const engine::Component& element) { Tap(CentreOf(element)); }
  // Middle of the screen, away from every button.
  static engine::Vector2 Middle() {
    return {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.62f};
  }

  // Needs a game that is waiting to start, with nothing over the middle of the screen to take the
  // tap.
  void StartLevel() {
    Tap(Middle());
    ASSERT_EQ(game->GameState(), pluxo::State::Playing);
  }
  // Reports the death straight to the game at the ball's position, so no obstacle has to be hit.
  void Die() {
    ASSERT_EQ(game->GameState(), pluxo::State::Playing);
    game->Died({0, 0, level->BallZ});
    ASSERT_EQ(game->GameState(), pluxo::State::Dead);
  }
  // Declares the win without moving the ball to the finish.
  void Win() {
    ASSERT_EQ(game->GameState(), pluxo::State::Playing);
    game->Won();
    ASSERT_EQ(game->GameState(), pluxo::State::Won);
  }
  // Null counts as not shown, and an inactive parent hides its children here, unlike with
  // activeSelf.
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }
  static bool Shown(const engine::Transform* t) { return t && t->gameObject().activeInHierarchy(); }

  // The process id keeps test processes that run side by side out of each other's folder.
  std::filesystem::path dataFolder =
      std::filesystem::temp_directory_path() / ("pluxo_screens_" + std::to_string(::getpid()));
  testing_support::FakePlatform platform;
  // The lambda is called on the spot, because the run mode must be set before the application is
  // constructed.
  engine::Application app{[] {
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Headless;
    return settings;
  }()};
  engine::ScriptedInputSource input;
  // Owns the objects behind the four pointers below, which are valid only as long as it lives.
  std::unique_ptr<engine::Scene> scene;
  pluxo::GameController* game = nullptr;
  pluxo::UiController* ui = nullptr;
  pluxo::Level* level = nullptr;
  // Stays null unless Build was asked for the video service.
  TestVideoAds* videos = nullptr;
};

}  // namespace screens_test
