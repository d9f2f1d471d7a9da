#pragma once

#include "engine/platform/window.hpp"
#include "engine/scene/scene_system.hpp"

namespace engine {

// Pumps the window's events at the start of the frame, before input is read.
class WindowEventSystem : public SceneSystem {
 public:
  explicit WindowEventSystem(Window& window) : _window(window) {}
  void OnFrameBegin(Scene& scene) override { _window.PumpEvents(scene); }

 private:
  Window& _window;
};

}  // namespace engine
