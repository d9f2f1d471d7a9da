/*
 * Turns a won-screen state into text that can go into a log message.
 */
#include "game/ui/win_screen_state.hpp"

namespace pluxo {

std::string WinScreenStateName(WinScreenState state) {
  switch (state) {
    case WinScreenState::Normal:
      return "Normal";
    case WinScreenState::SkinUnlocked:
      return "SkinUnlocked";
    case WinScreenState::RewardedSkin:
      return "RewardedSkin";
    case WinScreenState::Bonus:
      return "Bonus";
  }
  // Each enumerator has returned above, so only a cast value gets here: 7 gives "7".
  return std::to_string(static_cast<int>(state));
}

}  // namespace pluxo
