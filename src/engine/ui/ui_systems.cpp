/*
 * Fits out a scene with its user interface: the component types are registered first, then each
 * system is added only where the scene has none of its kind, so a repeated call adds no
 * duplicates.
 */
#include "engine/ui/ui_systems.hpp"

#include "engine/platform/window.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/device_console_system.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_renderer.hpp"

namespace engine {

void AttachUi(Scene& scene, Window* window) {
  RegisterUiComponents();
  if (!scene.GetSystem<EventSystem>()) scene.AddSystem<EventSystem>(scene);
  if (!scene.GetSystem<UiRenderer>()) scene.AddSystem<UiRenderer>();
  if (window && !scene.GetSystem<DeviceConsoleSystem>()) scene.AddSystem<DeviceConsoleSystem>(*window);
}

}  // namespace engine
