#pragma once

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

namespace tween_testing {

// A scene with a tween manager, stepped in frames of 1/16 s so that chosen instants are exact.
class TweenTest : public testing_support::SceneTest {
 protected:
  static constexpr float Tick = 0.0625f;

  engine::TweenManager& tweens = scene.AddSystem<engine::TweenManager>();

  void Run(double seconds) { Seconds(seconds, Tick); }
  engine::Transform& NewTransform(const char* name = "t") { return scene.CreateObject(name).transform(); }
};

}  // namespace tween_testing
