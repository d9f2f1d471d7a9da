/*
 * Runs the screen after a lost game: it fades in, offers a rewarded video against a countdown if
 * one can be had, and shows a restart button. InitOnGameLost starts each showing; it hides the
 * restart button first and brings it back at once without an offer, or after 2 seconds with one.
 * The click actions are set separately, the video one in Start and the replay one through
 * SetOnReplayClickListener.
 */
#include "game/ui/lost_screen.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/i_video_ads.hpp"
#include "game/shared/kestro_coroutine.hpp"

namespace pluxo {

void LostScreen::Awake() {
  if (GameController* game = GameController::Instance) _staged = game->IsStagedLevelsEnabled();
}

void LostScreen::Start() {
  _game = GameController::Instance;
  if (auto* root = WatchVideoButtonRoot.get()) root->SetActive(ShouldOfferContinue());
  // The controller is looked up at the click, so the listener holds no pointer that could go
  // stale.
  SetOnWatchVideoClickListener([] {
    if (GameController* game = GameController::Instance) game->RequestRewardedAd(RewardType::Continue);
  });
}

bool LostScreen::ShouldOfferContinue() {
  GameController* game = GameController::Instance;
  IVideoAds* ads = game ? game->Ads.get() : nullptr;
  return ads && ads->ShouldOfferRewardedVideo(RewardType::Continue);
}

void LostScreen::SetOnWatchVideoClickListener(std::function<void()> action) {
  if (auto* button = WatchVideoButton.get()) {
    // Earlier listeners are replaced, so one click runs one action however often this is called.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
  }
}

void LostScreen::SetOnReplayClickListener(std::function<void()> action) {
  if (auto* button = RestartButton.get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
  }
}

void LostScreen::InitOnGameLost() {
  // Covers a loss that comes before Start has fetched the controller.
  if (!_game) _game = GameController::Instance;
  auto* game = _game.get();
  if (auto* label = LevelText.get()) {
    label->gameObject().SetActive(!_staged);
    if (!_staged) label->text = "Level\n" + std::to_string((game ? game->CurrentLevel() : 0) + 1);
  }
  FadeIn();
  // Asked again, since the answer may have changed since Start.
  const bool offer = ShouldOfferContinue();
  if (auto* root = WatchVideoButtonRoot.get()) root->SetActive(offer);
  if (auto* restart = RestartButton.get()) restart->gameObject().SetActive(false);
  if (!offer) {
    ShowRestartButton("Tap to restart");
    return;
  }
  StartCountdown();
}

void LostScreen::FadeIn() {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (!group) {
    engine::Log::Warning("[LostScreen] No canvas group on the lost screen; it shows without fading in");
    return;
  }
  // The group takes no input until the fade ends, after 1 + 0.1 = 1.1 s of real time.
  group->interactable = false;
  engine::Tweens::Kill(*group);
  group->alpha = 0;
  // The callback keeps a Ref and tests it, as the group may be gone by the time the fade ends.
  engine::Ref<engine::CanvasGroup> fading(group);
  engine::UiTweens::Fade(*group, 1, 0.1f).SetDelay(1).SetRealTime().OnComplete([fading] {
    if (auto* g = fading.get()) g->interactable = true;
  });
}

void LostScreen::StartCountdown() {
  if (auto* progress = WatchVideoProgress.get()) {
    engine::Tweens::Kill(static_cast<engine::Graphic&>(*progress));
    progress->SetFillAmount(1);
    engine::Ref<engine::SceneObject> root = WatchVideoButtonRoot;
    // Linear, so that the bar empties in step with the number counting down.
    engine::UiTweens::Fill(*progress, 0, static_cast<float>(WatchSeconds))
        .SetEase(engine::Ease::Linear)
        .OnComplete([root] {
          if (auto* r = root.get()) r->SetActive(false);
        });
  }
  StopTask(_secondsRoutine);
  // Shared, so that the count carries on between runs even if the callback is copied. The label is
  // written before the decrement, so the first number is WatchSeconds itself.
  auto counter = std::make_shared<int>(WatchSeconds);
  engine::Ref<engine::TextLabel> number = WatchVideoProgressText;
  _secondsRoutine = KestroCoroutine::RunRepeated(
      *this, 0, 1,
      [counter, number] {
        if (auto* label = number.get()) label->text = std::to_string(*counter);
        --*counter;
      },
      WatchSeconds);
  KestroCoroutine::RunDelayed(*this, 2, [this] {
    engine::Log::Info("Waited 2 seconds.");
    ShowRestartButton("No Thanks");
  });
}

void LostScreen::ShowRestartButton(const char* caption) {
  auto* restart = RestartButton.get();
  if (!restart) return;
  // The caption is set before the button appears. InitOnGameLost has switched the button off by
  // now, so the search is passed true to take in inactive objects.
  if (auto* label = restart->gameObject().GetComponentInChildren<engine::TextLabel>(true)) label->text = caption;
  restart->gameObject().SetActive(true);
}

}  // namespace pluxo
