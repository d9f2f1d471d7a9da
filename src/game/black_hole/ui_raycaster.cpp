/*
 * Answers whether a tagged element lies under a screen point by asking the event system for all
 * hits there and filtering them by canvas and tag.
 */
#include "game/black_hole/ui_raycaster.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/event_system.hpp"

namespace pluxo {

void UIRaycaster::Start() {
  if (!Raycaster) engine::Log::Warning("[UIRaycaster] Raycaster is missing; every canvas of the scene is tested");
  if (!scene().GetSystem<engine::EventSystem>())
    engine::Log::Warning("[UIRaycaster] The scene has no event system; no element is ever hit");
}

bool UIRaycaster::IsMouseOnTag(std::string_view searchTag, engine::Vector3 screenPosition) const {
  const auto* events = scene().GetSystem<engine::EventSystem>();
  if (!events) return false;
  events->RaycastAll({screenPosition.x, screenPosition.y}, _hits);
  const engine::Canvas* canvas = Raycaster.get();
  // One match anywhere in the stack is enough, so an element covered by others still counts.
  for (auto hit = _hits.rbegin(); hit != _hits.rend(); ++hit) {
    // Hits outside the chosen canvas's hierarchy are skipped before their tag is looked at.
    if (canvas && !hit->gameObject->transform().IsChildOf(canvas->transform())) continue;
    if (hit->gameObject->CompareTag(searchTag)) return true;
  }
  return false;
}

}  // namespace pluxo
