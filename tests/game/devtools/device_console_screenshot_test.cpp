// The device console of a developer build, in the real game window drawn offscreen: hidden
// at first, then opened with its key over the running game. The shots are written to
// build/screenshots/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/data_folder.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/scene_registry.hpp"
#include "fake_analytics_backends.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/platform/developer_build.hpp"

using engine::Color32;
using engine::PixelBuffer;

namespace {

// The three classes exclude one another: dark needs each channel below 60, light each above 180,
// reddish a red above 200 with green and blue below 140. A mid grey such as 120, 120, 120 falls in
// none and only raises total, so the three need not add up to it.
struct Counts {
  int dark = 0, light = 0, reddish = 0, total = 0;
};

// Covers full-width rows from top up to but not including bottom. Both bounds must lie inside the
// image, as nothing clamps them. Rows 40 to 470 at a width of 540 give 430 * 540 = 232200 pixels.
Counts CountPixels(const PixelBuffer& image, int top, int bottom) {
  Counts counts;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Color32 c = image.At(x, y);
      counts.dark += c.r < 60 && c.g < 60 && c.b < 60;
      counts.light += c.r > 180 && c.g > 180 && c.b > 180;
      counts.reddish += c.r > 200 && c.g < 140 && c.b < 140;
      ++counts.total;
    }
  return counts;
}

// Pixels of rows [top, bottom) that differ clearly between two shots of the same size.
int ChangedPixels(const PixelBuffer& a, const PixelBuffer& b, int top, int bottom) {
  int changed = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
    }
  return changed;
}

class DeviceConsoleInGameWindow : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    dataFolder = std::filesystem::temp_directory_path() / ("pluxo_console_shots_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataFolder);
    ASSERT_TRUE(engine::DataFolder::Use(dataFolder));
    engine::Prefs::DeleteAll();
    platform.b->initialized = true;
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = 540;
    settings.window.height = 960;
    settings.fixedFrameSeconds = 0.25f;  // few drawn frames to get past the loading overlay
    app = std::make_unique<engine::Application>(settings);
    // A skip here also skips the test body, but TearDown still runs, so it has to cope with a
    // scene that was never made.
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    std::filesystem::create_directories("build/screenshots");
  }
  void TearDown() override {
    // The scene goes first because its engine systems were attached to the application.
    scene.reset();
    app.reset();
    // Takes back the Force(true) of the test, which is a static setting and would otherwise reach
    // later tests in the process.
    pluxo::DeveloperBuild::UseBuiltIn();
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(dataFolder);
  }

  // A failed ASSERT_TRUE returns from this helper only; the calling test goes on with its next
  // line.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app->RunOneFrame(*scene));
  }
  PixelBuffer Shot(const std::string& name) {
    PixelBuffer image = app->window()->ReadPixels();
    const std::string path = "build/screenshots/device_console_" + name + ".png";
    EXPECT_TRUE(engine::WritePng(image, path)) << path;
    return image;
  }

  std::filesystem::path dataFolder;
  testing_support::FakePlatform platform;
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
};

TEST_F(DeviceConsoleInGameWindow, OpensAsADarkLogViewerOverTheGame) {
  pluxo::DeveloperBuild::Force(true);
  pluxo::RegisterGameSceneComponents();
  scene = std::make_unique<engine::Scene>();
  engine::AttachEngineSystems(*scene, *app, {&input, true});
  ASSERT_TRUE(pluxo::StartGameScene(*scene));
  const auto& consoles = engine::SceneRegistry<engine::DeviceConsole>::Of(*scene);
  ASSERT_EQ(consoles.size(), 1u) << "a developer build adds the console when the game starts";
  Frames(20);  // five seconds: the loading overlay has gone
  const PixelBuffer hidden = Shot("hidden");
  EXPECT_FALSE(consoles.front()->visible) << "the console starts hidden";

  engine::Log::Error("[Test] an error line for the console");
  input.KeyDown(engine::KeyCode::BackQuote);
  input.NextFrame();
  input.KeyUp(engine::KeyCode::BackQuote);
  Frames(3);
  ASSERT_TRUE(consoles.front()->visible);
  const PixelBuffer shown = Shot("shown");

  // The upper half turns into the dark panel with light lines of text and the red error line;
  // the lower half still shows the game as it was. The track's own colour comes from the level's
  // scheme, so the panel is told by what changed rather than by how dark it is.
  const Counts top = CountPixels(shown, 40, 470);
  EXPECT_GT(top.dark, top.total / 2);
  EXPECT_GT(top.light, 500);
  EXPECT_GT(top.reddish, 20);
  EXPECT_GT(ChangedPixels(shown, hidden, 40, 470), top.total / 5) << "the panel covers the game";
  const Counts bottom = CountPixels(shown, 560, 900), bottomBefore = CountPixels(hidden, 560, 900);
  EXPECT_LT(ChangedPixels(shown, hidden, 560, 900), bottom.total / 20) << "the lower half is the game as it was";
  EXPECT_NEAR(bottom.light, bottomBefore.light, bottom.total / 10);

  bool gameLinesShown = false;
  for (const auto& line : consoles.front()->buffer()->Lines({})) gameLinesShown |= line.text == "Added Device Console";
  EXPECT_TRUE(gameLinesShown) << "the console holds the game's own log lines from its start";
}

}  // namespace
