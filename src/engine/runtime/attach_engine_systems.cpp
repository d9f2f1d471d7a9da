/*
 * Chooses a scene's systems from what the application has and adds them in the order in which they
 * must run. A scene gets either SceneRenderer or DropDebugLines, so debug lines are cleared in
 * both cases.
 */
#include "engine/runtime/attach_engine_systems.hpp"

#include "engine/core/debug_lines.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/window_event_system.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/ui_systems.hpp"

namespace engine {

namespace {

class DropDebugLines : public SceneSystem {
 public:
  void OnEndOfFrame(Scene& /*scene*/) override { DebugLines::Clear(); }
};

}  // namespace

void AttachEngineSystems(Scene& scene, Application& app, const EngineSystemsOptions& options) {
  Input::Reset();
  DebugLines::SetEnabled(app.settings().debugLines);
  if (Window* window = app.window()) scene.AddSystem<WindowEventSystem>(*window);
  // A given source replaces the window's input even when there is a window.
  scene.AddSystem<InputSystem>(options.input ? *options.input : app.windowInput());
  if (app.hasGraphics())
    scene.AddSystem<SceneRenderer>();
  else
    scene.AddSystem<DropDebugLines>();
  if (options.ui) AttachUi(scene, app.window());
}

}  // namespace engine
