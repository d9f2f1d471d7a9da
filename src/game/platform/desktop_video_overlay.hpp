#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace pluxo {

// The desktop ad network's video: a full-screen panel above every screen with the zone's name
// and a countdown in real time. When the countdown ends the reward is earned and the close
// button appears; the skip button closes it before then, and that earns nothing. It is built
// from the object template "Screens/VideoAdOverlay" and destroys itself when closed.
class DesktopVideoOverlay : public engine::Component {
 public:
  static constexpr const char* TemplatePath = "Screens/VideoAdOverlay";

  struct Listener {
    std::function<void()> completed;
    std::function<void()> closed;
  };

  // Scene-set values.
  engine::Ref<engine::TextLabel> ZoneText;
  engine::Ref<engine::TextLabel> CountdownText;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> SkipButton;

  // Starts the countdown; with `closesItselfAfter` >= 0 the video closes by itself that much
  // real time in, as if skipped.
  void Play(const std::string& zoneName, double countdownSeconds, double closesItselfAfter, Listener listener);
  // While paused the countdown holds.
  void SetPaused(bool paused) { _paused = paused; }
  // Ends the video now: a player's close after the countdown, a skip before it.
  void Close();

  bool earned() const { return _earned; }
  double secondsLeft() const;

  void Start() override;
  void Update() override;

 private:
  void ShowCountdown();

  Listener _listener;
  double _countdown = 0;
  double _watched = 0;
  double _closesItselfAfter = -1;
  bool _paused = false;
  bool _earned = false;
  bool _closed = false;
  int _shownSeconds = -1;
};

}  // namespace pluxo
