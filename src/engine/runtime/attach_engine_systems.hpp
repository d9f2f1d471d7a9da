#pragma once

namespace engine {

class Application;
class InputSource;
class Scene;

struct EngineSystemsOptions {
  // Where input comes from instead of the window (tests, replays); null reads the window.
  InputSource* input = nullptr;
  // The event system, the UI renderer and, with a window, the device console.
  bool ui = true;
};

// Wires an application's scene up, in frame order: window events (application focus, pause,
// quit), input, the 3D renderer when there is graphics, then the user interface, which draws
// on top. Debug lines follow the application's settings; with no renderer to draw (and clear)
// them, each frame's lines are dropped at its end.
void AttachEngineSystems(Scene& scene, Application& app, const EngineSystemsOptions& options = {});

}  // namespace engine
