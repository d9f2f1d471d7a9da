#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_system.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* gameObject = nullptr;
};

// Pointer raycasts against the canvases of the scene and the delivery of pointer events.
// A raycast hits every active raycast-target graphic whose rectangle holds the point and
// whose canvas groups block raycasts and whose rect masks leave the point visible, top-most first (higher canvas
// sorting order first, then later in drawing order first). A press goes to the top-most hit: the handler is looked up
// from that object upwards; an element on top that handles nothing still swallows the press, so nothing below it
// reacts. Only the scene's registered canvases are searched, and the event system reuses its buffers: once warm,
// pointer input and the queries below allocate nothing.
class EventSystem : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene) : _scene(&scene) {}

  // Every hit into `results` (emptied first; its capacity is kept for the next call).
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  bool IsPointerOverUi(Vector2 screenPoint) const;
  // Whether the pointer, at its last reported position while down, is over a UI element.
  bool IsPointerOverGameObject(int pointerId) const;
  // Whether any element hit at the point carries `tag`.
  bool IsOverElementWithTag(Vector2 screenPoint, std::string_view tag) const;

  // Pointer input, in screen pixels with the origin at the lower-left corner. A cancelled
  // pointer releases its press without a click.
  void PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  void PointerCancel(int pointerId);

  // Feeds this frame's touches (the mouse acts as finger 0) into the calls above. Add the
  // event system after the input system so that it sees the current frame.
  void OnFrameBegin(Scene& scene) override;

 private:
  struct Press {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    Ref<Component> downHandler;
    Ref<Component> clickHandler;
  };

  // Offers each hit at the point to `stop`, top-most first, until it answers true; returns
  // whether it did.
  template <class Stop>
  bool FindHit(Vector2 screenPoint, Stop&& stop) const;
  // The object of the top-most hit, or nullptr.
  SceneObject* TopHit(Vector2 screenPoint) const;
  const Press* FindPress(int pointerId) const;
  // Takes the press out of the list (a handler may press again while it runs); false when there is none.
  bool TakePress(int pointerId, Press& out);

  Scene* _scene;
  std::vector<Press> _presses;
  // Reused by every raycast.
  mutable std::vector<Canvas*> _canvases;
  mutable std::vector<Graphic*> _graphics;
};

}  // namespace engine
