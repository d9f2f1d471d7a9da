/*
 * Gets the player past the level-end screens one tap at a time. A tap spans two calls of Drive:
 * one puts the finger down, the next lifts it and does nothing else. In between, the game state
 * picks the screen, whose offer goes to TryOffer first; the plain restart or continue button is
 * tried when that returns false. A taken offer is remembered across frames, so Reset has to run at
 * each level end or the old offer would still stand in the way of new ones.
 */
#include "game/autoplay/screen_driver.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/ui/lost_screen.hpp"
#include "game/ui/ui_controller.hpp"
#include "game/ui/won_screen.hpp"

namespace pluxo {

namespace {

std::string Caption(const engine::Button& button) {
  const auto* label = button.gameObject().GetComponentInChildren<engine::TextLabel>();
  return label ? label->text : button.gameObject().name;
}

bool CanPress(const engine::Button* button) {
  if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) return false;
  // A button whose canvas groups let raycasts through would not receive the touch, so it counts as
  // not pressable yet.
  return engine::CanvasGroup::EffectOn(button->transform()).blocksRaycasts;
}

engine::Vector2 CentreOf(const engine::Button& button) {
  const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return {};
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and (300,
  // 150) give (200, 100).
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace

void ScreenDriver::Reset() {
  _pressed.clear();
  _offerTaken.reset();
  _framesSinceOffer = 0;
}

void ScreenDriver::Drive(const GameController& game) {
  // Counted before the finger check, so the frame that lifts the finger uses up patience too.
  if (_offerTaken) ++_framesSinceOffer;
  if (_finger->down()) {
    _finger->Lift();
    return;
  }
  if (game.GameState() == State::Dead)
    DriveLost();
  else if (game.GameState() == State::Won)
    DriveWon();
}

void ScreenDriver::DriveLost() {
  const UiController* ui = UiController::Instance;
  LostScreen* lost = ui ? ui->LostScreen.get() : nullptr;
  if (!lost) return;
  if (TryOffer(lost->WatchVideoButton.get(), ScreenOffer::ContinueVideo, "lost")) return;
  if (auto* restart = lost->RestartButton.get(); CanPress(restart)) Press(*restart, "lost");
}

void ScreenDriver::DriveWon() {
  const UiController* ui = UiController::Instance;
  WonScreen* won = ui ? ui->WonScreen.get() : nullptr;
  if (!won) return;
  switch (won->state) {
    case WinScreenState::Bonus:
      if (TryOffer(won->multiplyWithRewardedButton.get(), ScreenOffer::TripleGemsVideo, "won")) return;
      break;
    case WinScreenState::RewardedSkin:
      if (TryOffer(won->skinButton.get(), ScreenOffer::SkinVideo, "won")) return;
      break;
    case WinScreenState::SkinUnlocked:
      // After a paid skin video the same button reads "USE NOW": a second offer.
      if (_offerTaken == ScreenOffer::SkinVideo) _offerTaken.reset();
      if (TryOffer(won->skinButton.get(), ScreenOffer::UseUnlockedSkin, "won")) return;
      break;
    case WinScreenState::Normal:
      break;
  }
  // While the button cannot be pressed nothing happens, and the next frame tries again.
  if (auto* next = won->TapToContinueButton.get(); CanPress(next)) Press(*next, "won");
}

bool ScreenDriver::TryOffer(engine::Button* button, ScreenOffer offer, const char* screen) {
  // Once an offer is taken, the same offer holds back the plain button for 599 further frames; at
  // 600 this turns false and the screen is passed without it. A different offer is turned down at
  // once.
  if (_offerTaken) return *_offerTaken == offer && _framesSinceOffer < OfferPatienceFrames;
  // The choice is asked only when the button can be pressed, and an empty choice turns down every
  // offer.
  if (!CanPress(button) || !_choice || !_choice(offer)) return false;
  Press(*button, screen);
  // The offer counts as taken only if the touch went down. If the finger refused it, the caller
  // still gets true, so the plain button is not pressed instead and the next frame can try the
  // offer again.
  if (_finger->down()) {
    _offerTaken = offer;
    _framesSinceOffer = 0;
  }
  return true;
}

void ScreenDriver::Press(engine::Button& button, const char* screen) {
  // A refused touch leaves no entry in the record.
  if (!_finger->PutDown(CentreOf(button))) return;
  _pressed.push_back(std::string(screen) + ": " + Caption(button));
}

}  // namespace pluxo
