#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/text_label.hpp"

namespace pluxo {

// The badge that counts skins unlocked since the skin screen was last closed; hidden at 0.
class NewSkinNotification : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;

  int NewSkinCount() const { return newSkinCount; }
  void SetNewSkinCount(int value);
  // Shows the count, or hides the badge when there is none.
  void OnChangeCount();

  int newSkinCount = 0;
};

}  // namespace pluxo
