#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"

// A scene drawn by the real renderer into an offscreen GL context. Skips (and says why) when
// no context can be made.
class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int Width = 270;
  static constexpr int Height = 480;

  void SetUp() override {
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = Width;
    settings.window.height = Height;
    settings.window.multisamples = multisamples;
    app = std::make_unique<engine::Application>(settings);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL 3.3 context could be created; screenshot test not run";
    scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*scene, *app, {.input = &input, .ui = false});
  }

  void TearDown() override {
    scene.reset();
    app.reset();
  }

  // Runs a frame and reads back what it drew.
  engine::PixelBuffer Draw() {
    scene->RunFrame(1.0f / 60.0f);
    return app->window()->ReadPixels();
  }
  engine::SceneRenderer& renderer() { return *scene->GetSystem<engine::SceneRenderer>(); }

  // The pixel where a world point lands (image rows run from the top).
  static engine::Color32 PixelAt(const engine::PixelBuffer& image, const engine::Camera& camera,
                                 engine::Vector3 world) {
    engine::Vector3 s = camera.WorldToScreenPoint(world);
    return image.At(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
  }

  int multisamples = 4;  // set before SetUp runs
  engine::ScriptedInputSource input;
  std::unique_ptr<engine::Application> app;
  std::unique_ptr<engine::Scene> scene;
};
