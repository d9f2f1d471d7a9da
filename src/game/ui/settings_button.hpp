#pragma once

#include <limits>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace engine

namespace pluxo {

// The settings menu button that slides open into a strip of option icons (the vibration switch
// and the rate button), and closes again on a second tap or a tap outside.
class SettingsButton : public engine::Component {
 public:
  // Set when the opening animation ends, cleared when the closing one ends.
  bool IsOpen = false;

  // Scene-set values.
  engine::Ref<engine::Button> Bg;
  engine::Ref<engine::RectTransform> Icon;
  engine::Ref<engine::RectTransform> IconsBg;
  // Full-screen click catcher behind the open menu; its alpha is faded through a canvas group.
  engine::Ref<engine::Graphic> EmptyClicker;
  engine::Ref<engine::Button> ToggleVibrationsButton;
  engine::Ref<engine::Image> ToggleVibrationsButtonLine;
  float BgOpenAnimX = 0;
  float IconOpenAnimX = 0;

  void Start() override;

  void Toggle();
  void ToggleVibrations();
  // Closes the menu when it is open.
  void OnEmptyAreaClicked();
  // The strip's rate button: the player asks for the rate popup.
  void OpenRatePopup();

 private:
  static constexpr float NotTaken = std::numeric_limits<float>::max();

  void Close();
  void Open();
  void SetEmptyClickerShown(bool shown);
  void FadeEmptyClicker(float alpha);

  engine::Ref<engine::RectTransform> _rect;
  engine::Ref<engine::CanvasGroup> _emptyClickerGroup;
  float _bgOrigX = NotTaken;
  float _iconOrigX = 0;
};

}  // namespace pluxo
