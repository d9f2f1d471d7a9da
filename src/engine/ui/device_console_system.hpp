#pragma once

#include "engine/scene/scene_system.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Window;

// Draws the scene's enabled device consoles with Dear ImGui (SDL2 and OpenGL3 back-ends) after the
// user interface. ImGui starts the first time a visible console is drawn. Add it last.
class DeviceConsoleSystem : public SceneSystem {
 public:
  // Draws into `window` and takes its events.
  explicit DeviceConsoleSystem(Window& window);
  // Draws into a bare SDL window and GL context; events come through ProcessEvent.
  DeviceConsoleSystem(SDL_Window* window, void* glContext);
  ~DeviceConsoleSystem() override;
  DeviceConsoleSystem(const DeviceConsoleSystem&) = delete;
  DeviceConsoleSystem& operator=(const DeviceConsoleSystem&) = delete;

  void ProcessEvent(const SDL_Event& event);
  void OnRender(Scene& scene) override;
  bool started() const { return _started; }

 private:
  bool Start();

  Window* _window = nullptr;
  int _listener = -1;
  SDL_Window* _sdlWindow = nullptr;
  void* _glContext = nullptr;
  bool _started = false;
  bool _failed = false;
};

}  // namespace engine
