#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_system.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace engine {

class Graphic;
class SceneObject;

struct RaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* gameObject = nullptr;
};

// Pointer raycasts against the canvases of the scene and the delivery of pointer events.
// A raycast hits every active raycast-target graphic whose rectangle holds the point and
// whose canvas groups block raycasts, top-most first (higher canvas sorting order first,
// then later in drawing order first). A press goes to the top-most hit: the handler is
// looked up from that object upwards; an element on top that handles nothing still
// swallows the press, so nothing below it reacts.
class EventSystem : public SceneSystem {
 public:
  explicit EventSystem(Scene& scene) : _scene(&scene) {}

  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  bool IsPointerOverUi(Vector2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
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
    Vector2 position;
    Vector2 pressPosition;
    Ref<Component> downHandler;
    Ref<Component> clickHandler;
  };

  Scene* _scene;
  std::map<int, Press> _presses;
};

}  // namespace engine
