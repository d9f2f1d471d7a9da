/*
 * Tests the console from its line storage up to its pixels. The buffer tests cover capacity,
 * filtering and collecting log lines across threads. The component tests feed scripted keys and
 * touches through the input system and watch the visible flag. The last two build a console from
 * its template and draw one offscreen, counting pixels by colour.
 */
#include "engine/ui/device_console.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/assets/asset_database.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/ui/device_console_system.hpp"
#include "engine/ui/log_buffer.hpp"
#include "engine/ui/ui_components.hpp"
#include "offscreen_gl.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

// Keeps only the text, so that a whole result can be compared with a list of strings.
std::vector<std::string> Texts(const std::vector<LogBuffer::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(LogBuffer, KeepsTheNewestLinesUpToItsCapacity) {
  LogBuffer buffer(3);
  for (int i = 1; i <= 5; ++i) buffer.Add(LogLevel::Info, "line " + std::to_string(i));
  EXPECT_EQ(Texts(buffer.Lines({})), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
  EXPECT_EQ(buffer.lastSequence(), 5u);
}

TEST(LogBuffer, FiltersByLevelAndCaseInsensitiveText) {
  LogBuffer buffer;
  buffer.Add(LogLevel::Info, "[Analytics] Starting to process queue");
  buffer.Add(LogLevel::Warning, "[Skin] low gems");
  buffer.Add(LogLevel::Error, "[Skin] SkinDataView is null. At count 3.");
  LogBuffer::Filter f;
  f.text = "skin";
  EXPECT_EQ(buffer.Lines(f).size(), 2u);
  f.warning = false;
  EXPECT_EQ(Texts(buffer.Lines(f)), (std::vector<std::string>{"[Skin] SkinDataView is null. At count 3."}));
  // Resetting the filter also clears the text; with "skin" still set, the Analytics line would not
  // match.
  f = {};
  f.error = false;
  f.warning = false;
  EXPECT_EQ(Texts(buffer.Lines(f)), (std::vector<std::string>{"[Analytics] Starting to process queue"}));
}

TEST(LogBuffer, CollectsEngineLogLinesFromAnyThreadWhileStarted) {
  LogBuffer buffer;
  buffer.Start();
  Log::Warning("console sees this");
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) Log::Info("from worker");
  });
  // Joining before Stop makes sure that all 100 worker lines are logged while the buffer still
  // collects; with the warning logged first, that makes 101.
  worker.join();
  buffer.Stop();
  Log::Info("after stop");
  auto lines = buffer.Lines({});
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines.front().level, LogLevel::Warning);
  EXPECT_EQ(lines.back().text, "from worker");
}

TEST(DeviceConsole, ToggleKeyShowsAndHides) {
  // Input is reached through static calls, so it is reset before and after to keep one test's keys
  // and touches out of the next.
  Input::Reset();
  Scene scene;
  ScriptedInputSource source;
  scene.AddSystem<InputSystem>(source);
  auto& console = scene.CreateObject("DeviceConsole_Dark").AddComponent<DeviceConsole>();
  source.KeyDown(KeyCode::BackQuote);
  source.NextFrame();
  source.KeyUp(KeyCode::BackQuote);
  source.NextFrame();
  scene.RunFrame(1.0f / 60);
  scene.RunFrame(1.0f / 60);  // Start runs on the first frame, Update from then on
  // Only the change made by the last press is checked, so the test holds whether or not the first
  // press toggled the console.
  bool afterFirstPress = console.visible;
  source.KeyDown(KeyCode::BackQuote);
  scene.RunFrame(1.0f / 60);
  EXPECT_NE(afterFirstPress, console.visible);
  Input::Reset();
}

TEST(DeviceConsole, ThirdFingerToggles) {
  Input::Reset();
  Scene scene;
  ScriptedInputSource source;
  scene.AddSystem<InputSystem>(source);
  auto& console = scene.CreateObject("Console").AddComponent<DeviceConsole>();
  scene.RunFrame(1.0f / 60);
  source.TouchDown(1, {10, 10});
  source.TouchDown(2, {20, 10});
  source.NextFrame();
  scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(console.visible);  // two fingers: steering, not the console
  source.TouchDown(3, {30, 10});
  source.NextFrame();
  scene.RunFrame(1.0f / 60);
  EXPECT_TRUE(console.visible);
  scene.RunFrame(1.0f / 60);  // the fingers stay down: no second toggle
  EXPECT_TRUE(console.visible);
  Input::Reset();
}

// Component types have to be registered before the template that names them is instantiated.
TEST(DeviceConsole, DarkTemplateBuildsAHiddenConsole) {
  RegisterUiComponents();
  Scene scene;
  SceneObject* o = AssetDatabase::Instance().Instantiate("DeviceConsole_Dark");
  ASSERT_NE(o, nullptr);
  auto* console = o->GetComponent<DeviceConsole>();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->dark);
  EXPECT_FALSE(console->visible);
  // No frame has been run, so the console must be collecting lines from the moment it is
  // instantiated.
  Log::Info("[Test] into the template console");
  EXPECT_EQ(console->buffer()->Lines({}).back().text, "[Test] into the template console");
}

TEST(DeviceConsole, DrawsItsLinesOnADarkPanel) {
  ui_testing::OffscreenGl gl(540, 960);
  if (!gl.ok()) GTEST_SKIP() << "no offscreen OpenGL: " << gl.error();
  Scene scene;
  auto& console = scene.CreateObject("DeviceConsole_Dark").AddComponent<DeviceConsole>();
  console.visible = true;
  for (int i = 0; i < 20; ++i) Log::Info("[Test] console line " + std::to_string(i));
  Log::Error("[Test] an error line");
  DeviceConsoleSystem system(gl.window(), gl.context());
  // White makes the two halves easy to tell apart: dark pixels can only come from the console, and
  // white ones below show that it drew nothing there.
  gl.Clear(Color::white());
  system.OnRender(scene);
  ASSERT_TRUE(system.started());
  gl.ReadBack();
  std::string path = (std::filesystem::temp_directory_path() / "pluxo_console_screenshot.png").string();
  // The picture is for a person to look at; the checks below use the pixels read back.
  gl.SavePng(path);
  std::cout << "screenshot: " << path << "\n";

  // Upper half: the dark panel with light text; lower half untouched.
  int dark = 0, light = 0, reddish = 0;
  // Rows 40 to 469 stay inside the upper half of the 960 rows, clear of its edges. Each comparison
  // adds 0 or 1, and more than half of the 540 * 430 sampled pixels must be dark. The reddish ones
  // come from the error line.
  for (int y = 40; y < 470; ++y)
    for (int x = 0; x < 540; ++x) {
      Color32 c = gl.At(x, y);
      dark += c.r < 60 && c.g < 60 && c.b < 60;
      light += c.r > 180 && c.g > 180 && c.b > 180;
      reddish += c.r > 200 && c.g < 140 && c.b < 140;
    }
  EXPECT_GT(dark, 540 * 430 / 2);
  EXPECT_GT(light, 500);
  EXPECT_GT(reddish, 20);
  EXPECT_EQ(gl.At(270, 900), Color32(255, 255, 255, 255));
}

}  // namespace
