#pragma once

#include <vector>

namespace engine {

class Canvas;
class Scene;

// The enabled canvases of one scene. A canvas registers with the set of its own scene while
// enabled, so the UI renderer and the event system walk only these, whatever the size of the
// scene, and two scenes alive at once never see each other's canvases. A scene's set exists
// while at least one of its canvases is registered.
class SceneCanvases {
 public:
  // Where a canvas is registered.
  struct Slot {
    SceneCanvases* set = nullptr;
  };

  // The scene's set; an empty one when none of its canvases is enabled.
  static const SceneCanvases& Of(const Scene& scene);

  // In the order enabled.
  const std::vector<Canvas*>& canvases() const { return _canvases; }
  // The root canvases (no canvas above them; nested ones draw with their root) in drawing
  // order: lower sorting order first, equal orders in hierarchy order. `out` is emptied first
  // and keeps its capacity.
  void RootsInDrawingOrder(std::vector<Canvas*>& out) const;

  explicit SceneCanvases(const Scene* scene) : _scene(scene) {}

 private:
  friend class Canvas;
  // From OnEnable, and from OnDisable and the destructor. Adding a registered canvas or removing
  // an unregistered one does nothing.
  static void Add(Canvas& canvas, Slot& slot);
  static void Remove(Canvas& canvas, Slot& slot);

  const Scene* _scene;
  std::vector<Canvas*> _canvases;
};

}  // namespace engine
