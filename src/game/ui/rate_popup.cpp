/*
 * Turns a star choice into either a store visit or a support mail. Awake wires the buttons,
 * ButtonClicked records the choice in _selectedStarCount, and RateButtonClicked branches on it:
 * the high path finishes at once, the low one swaps panels so that CommentButtonClicked can later
 * build and send the mail. Both paths report OnRatedOnce to the game, when there is one, and end
 * in Hide, which runs the exit action.
 */
#include "game/ui/rate_popup.hpp"

#include <charconv>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/platform_services.hpp"
#include "game/ui/mail.hpp"
#include "game/ui/support_settings.hpp"

namespace pluxo {

namespace {

#ifdef _WIN32
constexpr const char* LineTerminator = "\r\n";
#else
constexpr const char* LineTerminator = "\n";
#endif

constexpr size_t MinimumCommentLength = 3;
constexpr float BgAlpha = 0.64f;

// Characters of UTF-8 text: every byte that does not continue a character.
size_t CharacterCount(const std::string& text) {
  // UTF-8 continuation bytes start with the bits 10, so masking them with 0xC0 leaves 0x80. The
  // letter é is C3 A9: C3 counts, A9 does not, which gives 1.
  size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The float in its shortest text form that reads back as the same value.
std::string FloatText(float value) {
  // The shortest form of a float fits well within 32 characters, so no error is checked for.
  // to_chars writes no terminator, hence the string is built up to written.ptr.
  char digits[32];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  return {digits, written.ptr};
}

void ShowInfo(const std::string& text) {
  if (GameController* game = GameController::Instance) game->ShowInfoText(text);
}

}  // namespace

void RatePopup::OnClick(engine::Button* button, void (RatePopup::*action)()) {
  if (!button) return;
  engine::Ref<RatePopup> self(this);
  button->onClick.AddListener([self, action] {
    if (auto* popup = self.get()) (popup->*action)();
  });
}

void RatePopup::Awake() {
  SupportMailAddress = SupportSettings::Load().SupportMailAddress;
  engine::Ref<RatePopup> self(this);
  for (size_t i = 0; i < StarButtons.size(); ++i) {
    auto* star = StarButtons[i].get();
    if (!star) continue;
    const int index = static_cast<int>(i);
    star->onClick.AddListener([self, index] {
      if (auto* popup = self.get()) popup->ButtonClicked(index);
    });
  }
  OnClick(CloseButton.get(), &RatePopup::Hide);
  OnClick(CommentCloseButton.get(), &RatePopup::Hide);
  OnClick(RateButton.get(), &RatePopup::RateButtonClicked);
  OnClick(CommentSubmitButton.get(), &RatePopup::CommentButtonClicked);
}

void RatePopup::Show(bool voluntary) {
  _isVoluntary = voluntary;
  if (auto* bg = Bg.get()) {
    // An earlier fade has to stop first; left running, it would write its own alpha over the reset
    // to 0.
    engine::Tweens::Kill(*bg);
    bg->color.a = 0;
    engine::UiTweens::Fade(*bg, BgAlpha, 0.3f);
  }
}

void RatePopup::SetOnExit(std::function<void()> action) { _onExitAction = std::move(action); }

void RatePopup::Hide() {
  gameObject().SetActive(false);
  // The exit action may destroy this popup: run it from a copy.
  if (std::function<void()> exit = _onExitAction) exit();
}

void RatePopup::ButtonClicked(int starIndex) {
  _selectedStarCount = starIndex + 1;
  // Lights the stars up to the tapped one: index 2 stores a count of 3, shows images 0, 1 and 2
  // and hides the others.
  for (size_t k = 0; k < StarSelectedImages.size(); ++k)
    if (auto* image = StarSelectedImages[k].get()) image->gameObject().SetActive(static_cast<int>(k) <= starIndex);
}

void RatePopup::RateButtonClicked() {
  // Zero means that no star has been tapped yet.
  if (_selectedStarCount == 0) return;
  if (_selectedStarCount >= 4) {
    // Reported before the link is tried, so a store page that fails to open still counts as rated.
    if (GameController* game = GameController::Instance) game->OnRatedOnce();
    if (!PlatformServices::Links().Open(AppLink(StoreLink))) ShowInfo("The store page could not be opened");
    Hide();
    return;
  }
  if (auto* stars = StarsPanel.get()) stars->SetActive(false);
  if (auto* comment = CommentPanel.get()) comment->SetActive(true);
}

std::string RatePopup::CommentBody(const std::string& text) const {
  GameController* game = GameController::Instance;
  const int level = game ? game->CurrentLevel() : 0;
  const float realTime = static_cast<float>(scene().time.unscaledTime);
  DeviceInfo& device = PlatformServices::Device();
  std::string body;
  body += text + LineTerminator;
  body += LineTerminator;
  body += LineTerminator;
  body +=
      std::to_string(_isVoluntary ? 1 : 0) + "-" + FloatText(realTime) + "-" + std::to_string(level) + LineTerminator;
  body += std::to_string(engine::Prefs::GetInt("RetentionDDiff", -1)) + "-" + device.AppVersion() + "-" +
          device.DeviceModel() + LineTerminator;
  return body;
}

// What the field holds, not what the label shows: that may include text still being composed.
std::string RatePopup::Comment() const {
  if (const auto* field = CommentField.get()) return field->text();
  if (const auto* label = CommentText.get()) return label->text;
  return {};
}

void RatePopup::CommentButtonClicked() {
  const std::string text = Comment();
  // Characters are counted, not bytes, and spaces count too. A shorter text leaves the form open
  // for another try.
  if (CharacterCount(text) < MinimumCommentLength) {
    engine::Log::Info("It was empty or null");
    return;
  }
  const std::string body = CommentBody(text);
  const int ticket = engine::Random::Range(100000, 999999);
  if (GameController* game = GameController::Instance) game->OnRatedOnce();
  // Ticket 123456 with 2 stars reads T12345602. RateButtonClicked opens the form only below four
  // stars, so the last digit is 1 to 3 on that route.
  const std::string subject =
      "Pluxo Ball (TicketId: T" + std::to_string(ticket) + "0" + std::to_string(_selectedStarCount) + ")";
  if (!Mail::SendMail(SupportMailAddress, subject, body)) ShowInfo("The mail could not be composed");
  // Closes even when no mail could be composed; the player then gets just the info text.
  Hide();
}

}  // namespace pluxo
