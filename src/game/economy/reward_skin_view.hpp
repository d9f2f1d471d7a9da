#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"

namespace pluxo {

struct SkinData;

// The won screen's preview of an offered skin: it pops in, its rays turn and its glow shines
// behind the skin's picture.
class RewardSkinView : public engine::Component {
 public:
  // Scene-set values.
  engine::Ease ease = engine::Ease::OutBounce;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> previewImage;
  std::vector<engine::Ref<engine::Image>> risingSuns;
  engine::Ref<engine::Image> glowImage;

  const SkinData* data = nullptr;
  std::vector<engine::Tween> activeAnimations;

  void Init(const SkinData* skin);
  // Shows the skin's picture, sized and placed for its kind.
  void Render();
  const SkinData* GetSkinData() const { return data; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace pluxo
