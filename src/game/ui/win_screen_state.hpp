#pragma once

#include <string>

namespace pluxo {

// What the won screen offers.
enum class WinScreenState {
  Normal = 0,        // a normal level, no skin offered
  SkinUnlocked = 1,  // a skin was unlocked by the level, or a skin video has paid out
  RewardedSkin = 2,  // a skin can be unlocked by watching a video
  Bonus = 3,         // a bonus level was won
};

// The value's name; its number for a value outside the enumeration.
std::string WinScreenStateName(WinScreenState state);

}  // namespace pluxo
