#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/application.hpp"
#include "engine/scene/scene.hpp"

using namespace engine;

// A window's frame takes the real time since the last one, unless its run asks for the fixed frame
// time (as an autoplay session does, to play the same everywhere).
TEST(ApplicationFrameTime, AWindowFrameTakesRealTimeUnlessTheFrameTimeIsFixed) {
  constexpr float Fixed = 0.05f;
  constexpr auto Pause = std::chrono::milliseconds(300);
  for (const bool fixedFrameTime : {false, true}) {
    ApplicationSettings settings;
    settings.mode = RunMode::Window;
    settings.window.offscreen = true;  // a window with no display
    settings.window.width = 64;
    settings.window.height = 64;
    settings.fixedFrameSeconds = Fixed;
    settings.fixedFrameTime = fixedFrameTime;
    Application app(settings);
    if (!app.Open()) GTEST_SKIP() << "No offscreen OpenGL context could be created";
    Scene scene;
    ASSERT_TRUE(app.RunOneFrame(scene));
    std::this_thread::sleep_for(Pause);
    ASSERT_TRUE(app.RunOneFrame(scene));
    if (fixedFrameTime)
      EXPECT_EQ(scene.time.unscaledDeltaTime, Fixed);
    else
      EXPECT_GE(scene.time.unscaledDeltaTime, std::chrono::duration<float>(Pause).count());
  }
}
