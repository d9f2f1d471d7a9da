/*
 * Runs one video from Play to Close, adding up unscaled frame time until the countdown is reached.
 * Reaching it swaps the skip button for the close button and reports `completed`; both buttons and
 * the timed early close end in the same Close, which reports `closed` once.
 */
#include "game/platform/desktop_video_overlay.hpp"

#include <cmath>
#include <utility>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_label.hpp"

namespace pluxo {

void DesktopVideoOverlay::Start() {
  if (auto* close = CloseButton.get()) close->onClick.AddListener([this] { Close(); });
  if (auto* skip = SkipButton.get()) skip->onClick.AddListener([this] { Close(); });
}

void DesktopVideoOverlay::Play(const std::string& zoneName, double countdownSeconds, double closesItselfAfter,
                               Listener listener) {
  _listener = std::move(listener);
  _countdown = countdownSeconds;
  _closesItselfAfter = closesItselfAfter;
  _watched = 0;
  if (auto* zone = ZoneText.get()) zone->text = zoneName;
  if (auto* close = CloseButton.get()) close->gameObject().SetActive(false);
  if (auto* skip = SkipButton.get()) skip->gameObject().SetActive(true);
  ShowCountdown();
}

double DesktopVideoOverlay::secondsLeft() const { return _countdown > _watched ? _countdown - _watched : 0; }

void DesktopVideoOverlay::Update() {
  if (_closed || _paused) return;
  _watched += static_cast<double>(scene().time.unscaledDeltaTime);
  // Tested before the reward, so an early close due in the same frame wins: with 2 and a countdown
  // of 5 it closes unpaid at 2 seconds. Once the reward is earned it no longer applies.
  if (_closesItselfAfter >= 0 && _watched >= _closesItselfAfter && !_earned) return Close();
  if (!_earned && _watched >= _countdown) {
    _earned = true;
    if (auto* skip = SkipButton.get()) skip->gameObject().SetActive(false);
    if (auto* close = CloseButton.get()) close->gameObject().SetActive(true);
    if (_listener.completed) _listener.completed();
  }
  ShowCountdown();
}

void DesktopVideoOverlay::ShowCountdown() {
  auto* label = CountdownText.get();
  if (!label) return;
  // Rounded up, so 4.2 seconds left shows 5 and the text turns to "Reward earned" only at zero.
  const int seconds = static_cast<int>(std::ceil(secondsLeft()));
  if (seconds == _shownSeconds) return;
  _shownSeconds = seconds;
  label->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
}

void DesktopVideoOverlay::Close() {
  if (_closed) return;
  _closed = true;
  // Moved to a local so the callback outlives the cleared listener and the destroyed object; it
  // runs last, when a second Close already returns at once.
  auto closed = std::move(_listener.closed);
  _listener = {};
  scene().Destroy(gameObject());
  if (closed) closed();
}

}  // namespace pluxo
