#include "game/economy/skin_unlock_screen_view.hpp"

#include "engine/scene/scene_object.hpp"

namespace pluxo {

void SkinUnlockScreenView::OnClick() {
  gameObject().SetActive(false);
  // A copy runs, so the callback may set a new one.
  const std::function<void()> callback = OnSkinUnlockCallback;
  if (callback) callback();
}

}  // namespace pluxo
