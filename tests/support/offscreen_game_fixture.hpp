#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/data_folder.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "fake_analytics_backends.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"

namespace testing_support {

// The game scene in an offscreen window, on a data folder of its own under the system's
// temporary folder, for screenshot tests. A machine with no OpenGL 3.3 context skips the test.
class OffscreenGameTest : public ::testing::Test {
 protected:
  // Call from SetUp, then return when IsSkipped().
  void OpenWindow(const std::string& folderName, int width, int height) {
    dataFolder = std::filesystem::temp_directory_path() / (folderName + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = width;
    settings.window.height = height;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
  }
  void StartGame() {
    pluxo::RegisterGameSceneComponents();
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app, {&input, true});
    ASSERT_TRUE(pluxo::StartGameScene(*scene));
  }
  void TearDown() override {
    scene.reset();
    app.reset();
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  // The window as drawn, also written to build/screenshots/NAME.png.
  engine::PixelBuffer Shot(const std::string& name) {
    engine::PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/" + name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  std::filesystem::path dataFolder;
  FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace testing_support
