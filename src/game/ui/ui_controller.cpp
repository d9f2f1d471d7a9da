/*
 * Maps the game state to the set of screens that are visible and passes level data on to them.
 * Awake claims the static Instance and sets a first layout, Start brings it in line with the
 * controller's current state, and later changes go through UpdateUi. A scene reference that is
 * unset is skipped, so a scene without some of the screens still runs. ShowInfoText works apart
 * from the states and runs its own tweens on one label.
 */
#include "game/ui/ui_controller.hpp"

#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/start_screen.hpp"
#include "game/ui/won_screen.hpp"

namespace pluxo {

UiController* UiController::Instance = nullptr;

namespace {

void SetActive(engine::SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}
template <class C>
void SetActive(const engine::Ref<C>& c, bool active) {
  if (auto* component = c.get()) component->gameObject().SetActive(active);
}
void SetActive(const engine::Ref<engine::SceneObject>& o, bool active) { SetActive(o.get(), active); }

}  // namespace

// The first controller to wake keeps Instance. A later one destroys its own object and returns
// before it touches a screen or the replay listener.
void UiController::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  SetActive(StartScreen, true);
  SetActive(PlayScreen, false);
  SetActive(LostScreen, false);
  SetActive(WonScreen, false);
  if (auto* lost = LostScreen.get()) lost->SetOnReplayClickListener([this] { OnReplayClicked(); });
  if (GameController* game = GameController::Instance; game && !game->ShouldShowRateButton()) HideRateButton();
  // Stored before a message has moved the label, so that ShowInfoText can start each one from the
  // same place.
  if (auto* info = InfoText.get()) {
    if (auto* rect = info->rectTransform()) _origInfoTextPos = rect->anchoredPosition();
  }
}

void UiController::Start() {
  if (GameController* game = GameController::Instance) UpdateUi(game->GameState());
}

// A duplicate destroyed in Awake also ends up here; the comparison keeps it from clearing the
// Instance that the first controller holds.
void UiController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void UiController::UpdateUi(State gameState) {
  SetActive(LevelProgressUiPlay, true);
  SetActive(LevelProgressUiLost, true);
  GameController* game = GameController::Instance;
  const int level = game ? game->CurrentLevel() : 0;
  // Start, tutorial, play, lost and won screens, then the play and lost progress displays.
  auto show = [this](bool start, bool tutorial, bool play, bool lost, bool won, bool playHud, bool lostHud) {
    SetActive(StartScreen, start);
    SetActive(TutorialView, tutorial);
    SetActive(PlayScreen, play);
    SetActive(LostScreen, lost);
    SetActive(WonScreen, won);
    SetActive(LevelProgressUiPlay, playHud);
    SetActive(LevelProgressUiLost, lostHud);
  };
  switch (gameState) {
    case State::WaitingToStart: {
      show(true, true, false, false, false, true, true);
      UpdateLevelProgress(0);
      auto* colorController = game ? game->ColorController.get() : nullptr;
      // Without a color controller the screens are already switched and only the coloring is left
      // out.
      if (!colorController) break;
      const auto colors = colorController->GetStartScreenColor();
      if (auto* start = StartScreen.get()) start->SetColor(colors);
      if (auto* hud = LevelProgressUiPlay.get()) hud->SetColor(colors);
      break;
    }
    case State::Playing:
      show(false, false, true, false, false, true, false);
      break;
    case State::Dead:
      show(false, false, false, true, false, false, true);
      if (auto* lost = LostScreen.get()) lost->InitOnGameLost();
      break;
    case State::Won:
      show(false, false, false, false, true, true, true);
      if (auto* won = WonScreen.get()) won->Init(level);
      break;
  }
}

void UiController::UpdateLevel(int level) {
  if (auto* hud = LevelProgressUiPlay.get()) hud->UpdateLevel(level, 0, false);
  if (auto* hud = LevelProgressUiLost.get()) hud->UpdateLevel(level, 0, false);
}

void UiController::UpdateLevelProgress(float progress) {
  if (auto* hud = LevelProgressUiPlay.get()) hud->UpdateProgress(progress, true);
  if (auto* hud = LevelProgressUiLost.get()) hud->UpdateProgress(progress, false);
}

void UiController::ShowTutorialAfterRewardedReset(bool show) { SetActive(TutorialView, show); }

void UiController::HideRateButton() {
  // Toggle is called only while the settings are open; calling it on closed settings would flip
  // them the other way.
  if (auto* settings = SettingsButton.get(); settings && settings->IsOpen) settings->Toggle();
  SetActive(RateButton, false);
}

void UiController::ShowInfoText(const std::string& msg) {
  auto* info = InfoText.get();
  if (!info) {
    engine::Log::Warning("[UiController] No info text label; message not shown: " + msg);
    return;
  }
  info->text = msg;
  info->color = engine::Color::white();
  // A message can arrive while the last one is still floating. Its tweens are stopped on both the
  // rect and the label, or the old fade would go on dimming the new text and its completion would
  // hide it.
  auto* rect = info->rectTransform();
  if (rect) engine::Tweens::Kill(*rect);
  engine::Tweens::Kill(*info);
  info->gameObject().SetActive(true);
  if (!rect) return;
  rect->SetAnchoredPosition(_origInfoTextPos);
  // The text rises 30 units in 2 seconds. The fade waits 1.5 seconds and takes 0.5, so both end
  // together at 2 seconds and the label is then switched off.
  engine::UiTweens::AnchorPosY(*rect, _origInfoTextPos.y + 30, 2);
  // The completion runs about two seconds later, so it holds a Ref and looks the label up again
  // instead of keeping the raw pointer.
  engine::Ref<engine::TextLabel> label(info);
  engine::UiTweens::Fade(*info, 0, 0.5f).SetDelay(1.5f).OnComplete([label] {
    if (auto* l = label.get()) l->gameObject().SetActive(false);
  });
}

void UiController::OnReplayClicked() {
  if (GameController* game = GameController::Instance) game->RestartGameplay();
}

}  // namespace pluxo
