/*
 * Gives the settings menu, colour, rate popup and mail types their registry names, with keys for
 * the members that can be set from outside and one named action. State that a class works out for
 * itself, such as SettingsButton::IsOpen, gets no key. RegisterScreenComponents calls this as part
 * of its own run.
 */
#include "game/ui/settings_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/render/render_json.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "game/ui/color_controller.hpp"
#include "game/ui/mail.hpp"
#include "game/ui/rate_popup.hpp"
#include "game/ui/settings_button.hpp"
#include "game/ui/settings_controller.hpp"
#include "game/ui/settings_menu_empty_clicker.hpp"

namespace pluxo {

void RegisterSettingsComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  // Has no fields: VibrationOn is read from the stored preferences in Init.
  registry.Register<SettingsController>("SettingsController");
  // The materials and the scheme list are fields; the palettes that a scheme's indices point into
  // are not among them.
  registry.Register<ColorController>("ColorController")
      .Field("BackgroundMat", &ColorController::BackgroundMat)
      .Field("GroundMat", &ColorController::GroundMat)
      .Field("WallMat", &ColorController::WallMat)
      .Field("Items0Mat", &ColorController::Items0Mat)
      .Field("Items1Mat", &ColorController::Items1Mat)
      .Field("HoleMaterial", &ColorController::HoleMaterial)
      .Field("Schemes", &ColorController::Schemes);
  // Action registers a method instead of a value. SettingsButton::Start adds listeners for the
  // menu and vibration buttons only, so OpenRatePopup is reached through this name.
  registry.Register<SettingsButton>("SettingsButton")
      .Field("Bg", &SettingsButton::Bg)
      .Field("Icon", &SettingsButton::Icon)
      .Field("IconsBg", &SettingsButton::IconsBg)
      .Field("EmptyClicker", &SettingsButton::EmptyClicker)
      .Field("ToggleVibrationsButton", &SettingsButton::ToggleVibrationsButton)
      .Field("ToggleVibrationsButtonLine", &SettingsButton::ToggleVibrationsButtonLine)
      .Field("BgOpenAnimX", &SettingsButton::BgOpenAnimX)
      .Field("IconOpenAnimX", &SettingsButton::IconOpenAnimX)
      .Action("OpenRatePopup", &SettingsButton::OpenRatePopup);
  // The key and the member pointer mean the clicker's reference to the menu, not the class of the
  // same name.
  registry.Register<SettingsMenuEmptyClicker>("SettingsMenuEmptyClicker")
      .Field("SettingsButton", &SettingsMenuEmptyClicker::SettingsButton);
  // SupportMailAddress is left out because Awake loads it from SupportSettings and would overwrite
  // a value set here.
  registry.Register<RatePopup>("RatePopup")
      .Field("Bg", &RatePopup::Bg)
      .Field("StarsPanel", &RatePopup::StarsPanel)
      .Field("CommentPanel", &RatePopup::CommentPanel)
      .Field("CloseButton", &RatePopup::CloseButton)
      .Field("RateButton", &RatePopup::RateButton)
      .Field("StarButtons", &RatePopup::StarButtons)
      .Field("StarSelectedImages", &RatePopup::StarSelectedImages)
      .Field("CommentCloseButton", &RatePopup::CommentCloseButton)
      .Field("CommentSubmitButton", &RatePopup::CommentSubmitButton)
      .Field("CommentText", &RatePopup::CommentText)
      .Field("CommentField", &RatePopup::CommentField);
  // An instance serves only to receive OnMailFinished; SendMail is static.
  registry.Register<Mail>("Mail");
}

}  // namespace pluxo
