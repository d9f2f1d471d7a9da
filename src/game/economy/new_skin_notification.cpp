/*
 * Keeps the badge in step with its count: SetNewSkinCount refreshes it at once, hiding it at zero
 * or below and otherwise showing the number.
 */
#include "game/economy/new_skin_notification.hpp"

#include <string>

#include "engine/scene/scene_object.hpp"

namespace pluxo {

void NewSkinNotification::SetNewSkinCount(int value) {
  newSkinCount = value;
  OnChangeCount();
}

void NewSkinNotification::OnChangeCount() {
  if (newSkinCount <= 0) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  if (engine::TextLabel* label = text.get()) label->text = std::to_string(newSkinCount);
}

}  // namespace pluxo
