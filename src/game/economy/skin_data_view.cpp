/*
 * Draws one cell of the skin screen and carries out the tap on it. Init stores the skin and its
 * state, picks the click action from the lock state and calls Render, which takes the colours from
 * LookOf and the caption from the state or the quest. A tap on an unlocked cell activates the
 * skin; on a locked one it goes through OnLockedClick to a video request or a gem purchase. The
 * cell borrows its SkinData and does not own it.
 */
#include "game/economy/skin_data_view.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_data.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/i_video_ads.hpp"

namespace pluxo {

namespace {

constexpr engine::Color32 CaptionBrown{152, 83, 24, 255};
constexpr engine::Color32 White{255, 255, 255, 255};
constexpr engine::Color32 HalfWhite{255, 255, 255, 128};
constexpr engine::Color32 VideoGrey{125, 125, 125, 125};

// How the cell of each state looks.
struct CellLook {
  engine::Color32 caption, background, preview;
  bool green;
};

// The tests run from strongest to weakest: being in use wins over being unlocked, and the quest
// matters only for a locked skin. Level and video-count quests, and a cell without a skin, end at
// the last line.
CellLook LookOf(const SkinDataView& cell) {
  if (cell.isUsing) return {White, White, White, true};
  if (cell.isUnlocked) return {CaptionBrown, White, White, false};
  // The conditional yields a temporary optional, copied from the skin or empty; binding it to a
  // const reference keeps it alive until the function returns.
  const auto& quest = cell.data ? cell.data->questData : std::nullopt;
  if (quest && quest->type == QuestType::RewardedVideo) return {CaptionBrown, White, VideoGrey, false};
  if (quest && quest->type == QuestType::SpendGem) return {CaptionBrown, White, HalfWhite, false};
  return {CaptionBrown, HalfWhite, HalfWhite, false};
}

// Replaces the first "{0}" and leaves later ones alone; a text without it comes back unchanged.
std::string Format(std::string text, const std::string& arg) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

GameController* Game() { return GameController::Instance; }

}  // namespace

void SkinDataView::Init(const SkinData* skin, bool unlocked, bool isNewSkin, bool using_) {
  data = skin;
  isUnlocked = unlocked;
  isNew = isNewSkin;
  isUsing = using_;
  // The action is chosen once, here. If the skin is unlocked later, Init has to run again, or the
  // tap would still take the locked path.
  if (isUnlocked)
    OnClickSkinDataView = [this] { SkinManager::ActivateSkin(*this); };
  else
    OnClickSkinDataView = [this] { OnLockedClick(); };
  Render();
}

void SkinDataView::Render() {
  const CellLook look = LookOf(*this);
  if (auto* preview = previewImage.get()) {
    preview->sprite = data ? data->SkinPanelImage : nullptr;
    // An image without a sprite is switched off, so a skin whose picture is missing shows an empty
    // cell.
    preview->SetEnabled(preview->sprite != nullptr);
    preview->color = look.preview.ToColor();
  }
  if (auto* lock = lockImage.get()) lock->gameObject().SetActive(!isUnlocked);
  if (auto* caption = infoText.get()) {
    caption->text = isUsing ? UsingText : isUnlocked ? SelectText : GetUnlockInfoText();
    caption->color = look.caption.ToColor();
  }
  if (auto* background = backgroundImage.get()) {
    background->sprite = look.green ? greenPanel : yellowPanel;
    background->color = look.background.ToColor();
  }
  PlacePreview();
}

void SkinDataView::PlacePreview() {
  auto* preview = previewImage.get();
  auto* rt = preview ? preview->rectTransform() : nullptr;
  // Without a skin there is no kind to go by, so the preview keeps its last size and place.
  if (!rt || !data) return;
  switch (data->Type) {
    case SkinType::Player:
      rt->sizeDelta = {90, 90};
      rt->SetAnchoredPosition({0, 33.6f});
      break;
    case SkinType::Hole:
      rt->sizeDelta = {52, 52};
      rt->SetAnchoredPosition({-1, 20});
      break;
    case SkinType::Ball:
      rt->sizeDelta = {52, 52};
      rt->SetAnchoredPosition({0, 23});
      break;
  }
}

std::string SkinDataView::GetUnlockInfoText() const {
  if (!data || !data->questData) return LockedText;
  const QuestData& quest = *data->questData;
  const std::string value = std::to_string(quest.value);
  switch (quest.type) {
    case QuestType::MultipleVideoWatch:
      // The count watched is one stored number, not one per skin. With 1 video watched and a quest
      // value of 3 the caption reads "Watch 1/3".
      return "<sprite=0 tint=985318> Watch " + std::to_string(SkinManager::AmountRewardedVideoWatch()) + "/" + value;
    case QuestType::ReachLevel:
      return "Reach Level\n" + value;
    case QuestType::RewardedVideo:
      return "<sprite=0 tint=985318> WATCH";
    case QuestType::SpendGem:
      return "<size=125%><sprite name=\"gem_pink\" tint=FFFFFF>" + value;
  }
  return LockedText;
}

void SkinDataView::ClearDataView() {
  isUsing = isUnlocked = isNew = false;
  data = nullptr;
  // Dropping the action makes a tap on an empty cell do nothing.
  OnClickSkinDataView = nullptr;
  if (auto* preview = previewImage.get()) {
    preview->sprite = nullptr;
    preview->SetEnabled(false);
  }
  if (auto* background = backgroundImage.get()) background->sprite = yellowPanel;
  if (auto* caption = infoText.get()) caption->text.clear();
}

void SkinDataView::OnPointerClick(const engine::PointerEvent& /*e*/) {
  // A copy runs: what the click does may clear this cell, and its action with it.
  const std::function<void()> action = OnClickSkinDataView;
  if (action) action();
}

void SkinDataView::OnDisable() { gameObject().SetActive(false); }

void SkinDataView::OnLockedClick() {
  if (!data || !data->questData) return;
  switch (data->questData->type) {
    case QuestType::RewardedVideo: {
      GameController* game = Game();
      IVideoAds* ads = game ? game->Ads.get() : nullptr;
      if (ads && ads->ShouldOfferRewardedVideo(RewardType::Skin)) {
        // The request carries just the reward type, so the skin to unlock has to be noted before
        // it is made.
        SkinManager::rewardedSkinData = data;
        SkinManager::RequestRewardedAd();
        return;
      }
      engine::Log::Info("[Skin] No rewarded video to unlock \"" + data->skinName + "\" with");
      if (game) game->ShowInfoText(AdNotReadyText);
      return;
    }
    case QuestType::SpendGem:
      BuyWithGems();
      return;
    case QuestType::MultipleVideoWatch:
    // These quests are not met by a tap; the caption already shows the goal.
    case QuestType::ReachLevel:
      return;
  }
}

void SkinDataView::BuyWithGems() {
  GameController* game = Game();
  PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  SkinManager* manager = SkinManager::instance;
  // A wallet implies a game, so the failure callback below can use `game` without a test. `data`
  // was checked by OnLockedClick, the caller.
  if (!wallet || !manager) {
    engine::Log::Error("[Skin] No gem wallet or skin catalogue to buy \"" + data->skinName + "\" with");
    return;
  }
  // The callbacks take this pointer by value; it refers to the catalogue's record, which does not
  // depend on the cell.
  const SkinData* skin = data;
  // The catalogue spends the price and unlocks the skin in one write; this cell may be
  // cleared by what follows, so nothing below reads it.
  manager->BuySkin(
      skin, *wallet,
      [manager, skin] {
        // The quest can be read without a check because BuySkin refuses a skin that has no
        // SpendGem quest before it spends anything.
        engine::Log::Info(Format("{0}x gem spent successfuly!", std::to_string(skin->questData->value)));
        manager->UnlockActivateAndRefreshSkinPage(skin);
        manager->RefreshGemAmount();
        GameController::OnSkinPurchase(skin);
      },
      [manager, game] {
        manager->RefreshGemAmount();
        game->ShowInfoText(NotEnoughGemText);
      });
}

}  // namespace pluxo
