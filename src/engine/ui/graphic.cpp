/*
 * Gives each graphic a rectangle to fill: Awake adds a RectTransform when the object has none.
 */
#include "engine/ui/graphic.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
