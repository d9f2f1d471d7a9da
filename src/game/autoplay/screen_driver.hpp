#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/finger.hpp"

namespace engine {
class Button;
}

namespace pluxo {

class GameController;

// The level-end screens' offers the player can take or turn down.
enum class ScreenOffer {
  ContinueVideo,    // lost screen: continue the level after a video
  TripleGemsVideo,  // won screen after a bonus level: triple the gems after a video
  SkinVideo,        // won screen: unlock the offered skin after a video
  UseUnlockedSkin,  // won screen: put the unlocked skin on
};

// Passes the level-end screens with a finger, as a player does: it waits until the button it
// chose can be pressed (shown, the screen's fade-in over), puts the finger down on the
// button's centre and lifts it in the next frame, through the same input path as a touch.
// What it pressed is kept, by screen and caption ("lost: Tap to restart").
//
// Every offer is turned down unless the choice says otherwise; a taken video offer taps the
// offer's button, and watching the video is left to whoever watches videos.
class ScreenDriver {
 public:
  // True: take the offer.
  using Choice = std::function<bool(ScreenOffer offer)>;

  explicit ScreenDriver(Finger& finger, Choice choice = {}) : _finger(&finger), _choice(std::move(choice)) {}

  void SetChoice(Choice choice) { _choice = std::move(choice); }
  // Forgets what was pressed; at the start of every level end.
  void Reset();
  // One frame's look at the screens of `game` (in Dead or Won); presses at most one button.
  void Drive(const GameController& game);
  const std::vector<std::string>& pressed() const { return _pressed; }

 private:
  // Frames a taken video offer has to lead somewhere before the offer is turned down after all.
  static constexpr int OfferPatienceFrames = 600;

  void DriveLost();
  void DriveWon();
  // Presses the offer's button once, when the choice takes it; true while waiting on it.
  bool TryOffer(engine::Button* button, ScreenOffer offer, const char* screen);
  // Presses `button` if it can be pressed now; `screen` names the screen in the record.
  void Press(engine::Button& button, const char* screen);

  Finger* _finger;
  Choice _choice;
  std::vector<std::string> _pressed;
  std::optional<ScreenOffer> _offerTaken;
  int _framesSinceOffer = 0;
};

}  // namespace pluxo
