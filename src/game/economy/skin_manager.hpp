#pragma once

#include <functional>

#include "engine/scene/component.hpp"

namespace pluxo {

struct SkinData;
struct HoleSkinData;
class RewardSkinView;

// The skin catalogue and its unlock state.
class SkinManager : public engine::Component {
 public:
  // What to do when a skin video pays out; set by the screen that asked last.
  static std::function<void()> OnSkinRewardedAdWatchedSuccesfuly;

  // The skin offer after a won level: puts the offered skin into `view` and shows or hides it.
  static void OnLevelWon(RewardSkinView& view, bool& IsSkinUnlocked);
  static void OnUnlockSkin(const SkinData* data);
  static void ActivateSkin(const SkinData* data);
  // Sends the skin-selected event, then activates the view's skin.
  static void ActivateSkin(RewardSkinView& view);
  static const HoleSkinData* GetSavedHoleSkin();
  // A rewarded video with the purpose Skin.
  static void RequestRewardedAd();
};

}  // namespace pluxo
