#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/data_folder.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fake_analytics_backends.hpp"
#include "fake_native_bridge.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"

namespace testing_support {

// The real game scene, headless, driven by scripted touches through the engine's input path.
// Links are recorded instead of opened, the keyboard requests are recorded, and the native side
// is a fake (Android or not, as the test says before Start).
class GameSceneUiTest : public ::testing::Test {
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
    engine::AssetDatabase::Instance().SetRoot("assets");
    engine::Input::Reset();
    engine::TextInputPlatform::Install(nullptr);
    native->android = false;
  }
  // Starts the scene and lets the loading overlay end, which keeps touches off at first.
  void Start() {
    ASSERT_TRUE(app.Open());
    engine::AttachEngineSystems(scene, app, {&input, true});
    ASSERT_TRUE(pluxo::StartGameScene(scene));
    game = pluxo::GameController::Instance;
    ASSERT_NE(game, nullptr);
    Seconds(4.5f);
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::TextInputPlatform::Install(nullptr);
    UninstallNativeBridge();
    engine::Prefs::Close();
    std::filesystem::remove_all(dataFolder);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app.RunOneFrame(scene));
  }
  void Seconds(float seconds) {
    const double until = scene.time.time + seconds;
    for (int i = 0; i < 100000 && scene.time.time < until; ++i) Frames(1);
  }
  void Tap(engine::Vector2 at) {
    input.TouchDown(1, at);
    Frames(1);
    input.TouchUp(1, at);
    Frames(1);
  }
  // The centre of a rectangle in screen pixels.
  static engine::Vector2 Centre(const engine::RectTransform& rect) {
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  void TapOn(const engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << object.name;
    Tap(Centre(*rect));
  }
  // Lower left, away from every element.
  engine::Vector2 Empty() const {
    return {static_cast<float>(engine::Screen::width()) * 0.3f, static_cast<float>(engine::Screen::height()) * 0.35f};
  }

  std::filesystem::path dataFolder =
      std::filesystem::temp_directory_path() / ("pluxo_ui_scene_" + std::to_string(::getpid()));
  FakePlatform platform;
  std::shared_ptr<FakeNativeBridge> native = InstallFakeNativeBridge();
  engine::Application app{Headless()};
  engine::ScriptedInputSource input;
  engine::Scene scene;
  pluxo::GameController* game = nullptr;
};

}  // namespace testing_support
