#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

struct SkinData;

// The won screen's preview of an offered skin.
class RewardSkinView : public engine::Component {
 public:
  const SkinData* data = nullptr;

  void Render();
};

}  // namespace pluxo
