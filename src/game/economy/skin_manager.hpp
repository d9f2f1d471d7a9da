#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/economy/skin_data.hpp"

namespace engine {
class RectTransform;
}

namespace pluxo {

class GameController;
class NewSkinNotification;
class PlayerManager;
class RewardSkinView;
class SkinDataView;

// The skin catalogue: which skins are unlocked, which of each kind is in use, how a skin
// reaches the hole, the ball and the kid, and which skin a won level offers. Its state is
// static so that the character, the colour controller and the screens reach it.
class SkinManager : public engine::Component {
 public:
  static constexpr const char* SkinDataPath = "SkinData";
  static constexpr const char* SkinUnlockedPrefKey = "SKIN_UNLOCKED_";
  static constexpr const char* CurrentHoleSkinPrefKey = "CURRENT_HOLE_SKIN";
  static constexpr const char* CurrentPlayerSkinPrefKey = "CURRENT_PLAYER_SKIN";
  static constexpr const char* CurrentBallSkinPrefKey = "CURRENT_BALL_SKIN";
  static constexpr const char* AmountRewardedVideoWatchPrefKey = "AMOUNT_REWARDED_VIDEO_WATCH";
  static constexpr const char* SkinOrderIndexPrefKey = "SKIN_ORDER_INDEX";
  static constexpr const char* DefaultSkinName = "default";
  static constexpr const char* HoleTurnClip = "Black_Hole_Turn";

  static SkinManager* instance;
  static const HoleSkinData* currentHoleSkinData;
  static const PlayerSkinData* currentPlayerSkinData;
  static const BallSkinData* currentBallSkinData;
  // What to do when a skin video pays out; set by the screen that asked last.
  static std::function<void()> OnSkinRewardedAdWatchedSuccesfuly;
  // The skin the skin screen asked a video for.
  static const SkinData* rewardedSkinData;

  // Scene-set values.
  engine::Ref<engine::Transform> skinViewContainer;
  // The skin screen's root object.
  engine::Ref<engine::SceneObject> skinsScreen;
  engine::Ref<NewSkinNotification> skinNotification;
  engine::Ref<engine::Animation> holeAnimation;
  bool CloseWindowWhenSelect = false;
  bool allSkinsUnlocked = false;
  // skinName of the hole skin used for "default" and unknown names, and of the ball skin.
  std::string defaultHoleTexture;
  std::string defaultBallSkin;

  // The catalogue, sorted by order.
  std::vector<std::shared_ptr<SkinData>> skinList;
  engine::Ref<engine::RectTransform> skinViewContainerRect;
  // The protected character's variant: 0 ball, 1 ragdoll kid, 2 log.
  int gameplayAB = 0;
  GameController* game = nullptr;
  const SkinData* lastSkinOffer = nullptr;

  // Stored skin names and counters; the setters write only a changed value.
  static std::string CurrentlySavedHoleSkin();
  static void SetCurrentlySavedHoleSkin(std::string_view skinName);
  static std::string CurrentlySavedPlayerSkin();
  static void SetCurrentlySavedPlayerSkin(std::string_view skinName);
  static std::string CurrentlySavedBallSkin();
  static void SetCurrentlySavedBallSkin(std::string_view skinName);
  static int AmountRewardedVideoWatch();
  static void SetAmountRewardedVideoWatch(int value);
  static int RewardedAdSkinOrderIndex();
  static void SetRewardedAdSkinOrderIndex(int value);

  void Awake() override;
  void OnDestroy() override;

  void Init();
  void InitSkins();
  // Unlocks every level skin whose level the stored level has reached.
  void GiveSkinsThatGainedByReachedLevel();

  bool IsSkinUnlocked(const SkinData* data) const;
  // Unlocks a locked skin and raises the new-skin badge; an unlocked skin is left alone, and so
  // is the badge when the store cannot keep the unlock.
  void UnlockSkin(const SkinData* data);
  static void OnUnlockSkin(const SkinData* data);
  const SkinData* GetSkinByName(std::string_view skinName) const;

  static const HoleSkinData* GetSavedHoleSkin();
  static const BallSkinData* GetSavedBallSkin();
  static const PlayerSkinData* GetSavedPlayerSkin();
  static const HoleSkinData* GetCurrentSkinData();

  // Makes the skin the one in use for its kind and dresses the hole, the ball or the kid.
  void OnActivateSkin(const SkinData* data);
  static void ActivateSkin(const SkinData* data);
  // Sends the skin-selected event, then activates the view's skin.
  static void ActivateSkin(RewardSkinView& view);

  // The skin offer after a won level: puts the offered skin into `view` and shows or hides it.
  static void OnLevelWon(RewardSkinView& view, bool& IsSkinUnlocked);
  // The locked skins a won level may offer, in catalogue order.
  static std::vector<const SkinData*> CheckSkinLocks();
  // A rewarded video with the purpose Skin.
  static void RequestRewardedAd();

  // The skin screen's pages (skin_manager_pages.cpp): every cell under skinViewContainer, and
  // the cells of the open tab.
  std::vector<engine::Ref<SkinDataView>> skinViewList, activeSkinViewList;
  // skinViewList = every cell under skinViewContainer, hidden ones too; no tab open.
  void CollectSkinViews();
  // Opens the skin screen on the character tab, level touch off.
  void OnClickSkinsButton();
  // Puts every skin of the catalogue into a free cell.
  void LoadSkinViews();
  // The first free cell: hidden and holding no skin; nullptr when there is none.
  SkinDataView* GetAvailableSkinViewTransform() const;
  // Shows the cells of the character tab (ball and kid skins) or of one skin type.
  void FilterViewSkinData();
  void FilterViewSkinData(SkinType type);
  static void ChangeViewSkinType(SkinType type);
  // Makes the cell container tall enough for the shown cells, three to a row, and two rows more.
  void ResizeSkinViewDataContainer();
  void UnlockActivateAndRefreshSkinPage(const SkinData* data);
  // Closing the skin screen: level touch on, the new-skin badge cleared, every cell emptied.
  static void OnExitSkinView();
  void RefreshGemAmount();
  // A tap on an unlocked cell.
  static void ActivateSkin(SkinDataView& view);

  // Buys a locked SpendGem skin from `wallet`: the price leaves the balance and the skin is
  // unlocked in one write of the preference store, so both happen or neither does. Exactly one
  // of the two actions runs.
  void BuySkin(const SkinData* data, PlayerManager& wallet, const std::function<void()>& OnSuccessful,
               const std::function<void()>& OnFailed);

 private:
  static std::string UnlockKey(const SkinData& data);
  void RaiseNewSkinCount();
  // The catalogue's skin named `skinName` if it is of the record kind T.
  template <class T>
  const T* FindSkin(std::string_view skinName) const;
  const HoleSkinData* DefaultHoleSkin() const;
  const BallSkinData* DefaultBallSkin() const;
  void ActivateHoleSkin(const SkinData& data);
};

}  // namespace pluxo
