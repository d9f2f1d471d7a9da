/*
 * Animates and draws the preview of a reward skin. Enabling the component starts a pop-in of its
 * own scale and a shake on the ray images, and keeps the tweens in activeAnimations so that
 * disabling can stop them. Init and Render do not touch the animations: they put the skin's
 * picture, size and position on the preview image.
 */
#include "game/economy/reward_skin_view.hpp"

#include "engine/math/quaternion.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/skin_data.hpp"

namespace pluxo {

namespace {
constexpr float PopInSeconds = 0.5f;
constexpr float RaysSeconds = 30;
constexpr float RaysStrength = 100;
constexpr float RaysRandomness = 90;
}  // namespace

void RewardSkinView::OnEnable() {
  activeAnimations.clear();
  // The pop-in needs a start at zero on every enable, since an earlier run may have left the scale
  // at 1.
  transform().SetLocalScale(engine::Vector3::zero());
  activeAnimations.push_back(engine::TransformTweens::Scale(transform(), 1, PopInSeconds).SetEase(ease));
  for (const auto& sun : risingSuns) {
    engine::Image* rays = sun.get();
    if (!rays) continue;
    rays->transform().SetLocalRotation(engine::Quaternion::identity());
    activeAnimations.push_back(engine::TransformTweens::ShakeRotation(rays->transform(), RaysSeconds,
                                                                      {0, 0, RaysStrength}, 0, RaysRandomness, false));
  }
}

void RewardSkinView::OnDisable() {
  for (engine::Tween& tween : activeAnimations) tween.Kill();
  activeAnimations.clear();
}

void RewardSkinView::Init(const SkinData* skin) {
  data = skin;
  Render();
}

void RewardSkinView::Render() {
  engine::Image* preview = previewImage.get();
  if (!preview) return;
  preview->sprite = data ? data->SkinPanelImage : nullptr;
  // No skin counts as no kid, so an empty preview gets the 78 by 78 size.
  const bool isKid = data && data->Type == SkinType::Player;
  if (auto* rect = preview->gameObject().GetComponent<engine::RectTransform>())
    rect->sizeDelta = isKid ? engine::Vector2{104, 104} : engine::Vector2{78, 78};
  preview->transform().SetLocalPosition(isKid ? engine::Vector3{0, 4, 0} : engine::Vector3{-2, 2, 0});
}

}  // namespace pluxo
