/*
 * Slides the settings button between a closed and an open position and moves its icon, strip and
 * click catcher along with it. Start collects the references and wires the clicks; Toggle stops
 * running tweens, remembers the closed position and calls Open or Close. IsOpen changes only in
 * the completion callbacks, so it lags behind the tap by the length of the slide. The vibration
 * switch goes through the SettingsController of the current game.
 */
#include "game/ui/settings_button.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/scene_value.hpp"
#include "game/ui/settings_controller.hpp"

namespace pluxo {

namespace {

SettingsController* Settings() {
  GameController* game = GameController::Instance;
  return game ? game->Settings.get() : nullptr;
}

}  // namespace

void SettingsButton::Start() {
  LogMissingReferences("SettingsButton",
                       {{"Bg", static_cast<bool>(Bg)},
                        {"Icon", static_cast<bool>(Icon)},
                        {"IconsBg", static_cast<bool>(IconsBg)},
                        {"EmptyClicker", static_cast<bool>(EmptyClicker)},
                        {"ToggleVibrationsButton", static_cast<bool>(ToggleVibrationsButton)},
                        {"ToggleVibrationsButtonLine", static_cast<bool>(ToggleVibrationsButtonLine)}},
                       "the menu works without it");
  _rect = gameObject().GetComponent<engine::RectTransform>();
  // Taken as local x because Close returns the icon to it with LocalMoveX.
  if (auto* icon = Icon.get()) _iconOrigX = icon->transform().localPosition().x;
  engine::Ref<SettingsButton> self(this);
  if (auto* bg = Bg.get())
    bg->onClick.AddListener([self] {
      if (auto* menu = self.get()) menu->Toggle();
    });
  if (auto* vibration = ToggleVibrationsButton.get())
    vibration->onClick.AddListener([self] {
      if (auto* menu = self.get()) menu->ToggleVibrations();
    });
  if (auto* clicker = EmptyClicker.get()) {
    // A canvas group already on the catcher is reused; otherwise one is added for the fades to
    // work on.
    engine::CanvasGroup* group = clicker->gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &clicker->gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    _emptyClickerGroup = group;
  }
  SetEmptyClickerShown(false);
  const SettingsController* settings = Settings();
  // The line marks vibration as off. SettingsController::Init must have run by now: until then
  // VibrationOn has its default of true and the line stays hidden.
  if (auto* line = ToggleVibrationsButtonLine.get()) line->gameObject().SetActive(settings && !settings->VibrationOn);
}

void SettingsButton::ToggleVibrations() {
  SettingsController* settings = Settings();
  if (!settings) {
    engine::Log::Warning("[SettingsButton] No settings to switch vibration in");
    return;
  }
  const bool on = settings->ToggleVibration();
  if (auto* line = ToggleVibrationsButtonLine.get()) line->gameObject().SetActive(!on);
}

void SettingsButton::OnEmptyAreaClicked() {
  if (IsOpen) Toggle();
}

void SettingsButton::OpenRatePopup() {
  GameController* game = GameController::Instance;
  if (!game) {
    engine::Log::Warning("[SettingsButton] No game to show the rate popup");
    return;
  }
  game->ShowRatePopup(true);
}

void SettingsButton::Toggle() {
  // Null before Start or without a RectTransform. Open and Close dereference _rect unchecked and
  // rely on this test.
  auto* rect = _rect.get();
  if (!rect) return;
  engine::Tweens::Kill(*rect);
  // The strip is tweened through its RectTransform and the icon through its Transform, so both
  // targets are cleared for each part.
  for (engine::RectTransform* part : {IconsBg.get(), Icon.get()})
    if (part) {
      engine::Tweens::Kill(*part);
      engine::Tweens::Kill(part->transform());
    }
  // The float maximum marks a position not yet taken. The first toggle finds it above 100000 and
  // stores, say, 120; later toggles keep 120 even when the button stands in its open position.
  if (_bgOrigX > 100000) _bgOrigX = rect->anchoredPosition().x;
  if (IsOpen)
    Close();
  else
    Open();
}

void SettingsButton::Close() {
  // The closed strip sits at its own sizeDelta.y: with 300 it moves to y 300, and Open brings it
  // back to 0.
  if (auto* strip = IconsBg.get())
    engine::UiTweens::AnchorPosY(*strip, strip->sizeDelta.y, 0.2f).SetEase(engine::Ease::OutSine);
  if (auto* icon = Icon.get()) engine::TransformTweens::LocalMoveX(icon->transform(), _iconOrigX, 0.2f);
  FadeEmptyClicker(0);
  engine::Ref<SettingsButton> self(this);
  // The catcher goes inactive when this 0.3 second slide ends, by which time its 0.2 second fade
  // is over.
  engine::UiTweens::AnchorPosX(*_rect, _bgOrigX, 0.3f).OnComplete([self] {
    if (auto* menu = self.get()) {
      menu->SetEmptyClickerShown(false);
      menu->IsOpen = false;
    }
  });
}

void SettingsButton::Open() {
  // Activated before the fade so that the fade can be seen. A tap it catches during the slide has
  // no effect, since IsOpen is still false.
  SetEmptyClickerShown(true);
  FadeEmptyClicker(1);
  if (auto* strip = IconsBg.get()) engine::UiTweens::AnchorPosY(*strip, 0, 0.2f).SetEase(engine::Ease::OutSine);
  if (auto* icon = Icon.get()) engine::TransformTweens::LocalMoveX(icon->transform(), IconOpenAnimX, 0.2f);
  engine::Ref<SettingsButton> self(this);
  engine::UiTweens::AnchorPosX(*_rect, BgOpenAnimX, 0.4f).SetEase(engine::Ease::OutBack).OnComplete([self] {
    if (auto* menu = self.get()) menu->IsOpen = true;
  });
}

void SettingsButton::SetEmptyClickerShown(bool shown) {
  if (auto* clicker = EmptyClicker.get()) clicker->gameObject().SetActive(shown);
}

// A new fade takes over from one still running, as a cross-fade does.
void SettingsButton::FadeEmptyClicker(float alpha) {
  auto* group = _emptyClickerGroup.get();
  if (!group) return;
  engine::Tweens::Kill(*group);
  engine::UiTweens::Fade(*group, alpha, 0.2f);
}

}  // namespace pluxo
