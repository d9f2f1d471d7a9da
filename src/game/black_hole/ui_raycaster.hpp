#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"

namespace pluxo {

// Tells whether a screen point lies on a user-interface element with a given tag, among the
// elements of one canvas. The scene's event system does the raycast.
class UIRaycaster : public engine::Component {
 public:
  // The canvas whose elements are tested; unset tests every canvas of the scene.
  engine::Ref<engine::Canvas> Raycaster;

  void Start() override;

  // `screenPosition` in pixels from the lower-left corner.
  bool IsMouseOnTag(std::string_view searchTag, engine::Vector3 screenPosition) const;

 private:
  mutable std::vector<engine::RaycastResult> _hits;  // kept for its storage
};

}  // namespace pluxo
