#pragma once

namespace pluxo {

// Purpose of a rewarded video.
enum class RewardType { Continue = 0, Skin = 1, GemMultiplier = 2 };

// "Continue", "Skin", "GemMultiplier"; nullptr for a value outside the three.
const char* RewardTypeName(RewardType type);

}  // namespace pluxo
