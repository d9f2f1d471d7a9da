#pragma once

namespace engine {

class Scene;
class Window;

// Adds the user interface to a scene after the application's own systems (input, 3D
// renderer): the event system, the UI renderer and, with a window, the device console.
// Also registers the UI components for templates.
void AttachUi(Scene& scene, Window* window);

}  // namespace engine
