#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
class TextInputField;
class TextLabel;
}  // namespace engine

namespace pluxo {

// The rate-us popup, root component of the "RatePopup" template: one to five stars; four or
// five send the player to the store page, fewer open a comment form that is mailed to support.
class RatePopup : public engine::Component {
 public:
  static constexpr const char* StoreLink = "market://details?id=com.pellvarquinto.pluxoball";

  // Scene-set values.
  engine::Ref<engine::Image> Bg;
  engine::Ref<engine::SceneObject> StarsPanel, CommentPanel;
  engine::Ref<engine::Button> CloseButton, RateButton;
  std::vector<engine::Ref<engine::Button>> StarButtons;
  std::vector<engine::Ref<engine::Image>> StarSelectedImages;
  engine::Ref<engine::Button> CommentCloseButton, CommentSubmitButton;
  engine::Ref<engine::TextLabel> CommentText;
  // The field the comment is typed into (it shows the text in CommentText); without one, the
  // label's text is the comment.
  engine::Ref<engine::TextInputField> CommentField;
  // From the settings asset "SupportSettings" at creation.
  std::string SupportMailAddress;

  void Awake() override;

  void Show(bool voluntary);
  void Hide();
  void SetOnExit(std::function<void()> action);
  void ButtonClicked(int starIndex);
  void RateButtonClicked();
  void CommentButtonClicked();

  int selectedStarCount() const { return _selectedStarCount; }

 private:
  // Runs `action` on this popup when `button` is clicked, while the popup lives.
  void OnClick(engine::Button* button, void (RatePopup::*action)());
  std::string Comment() const;
  std::string CommentBody(const std::string& text) const;

  int _selectedStarCount = 0;
  std::function<void()> _onExitAction;
  bool _isVoluntary = false;
};

}  // namespace pluxo
