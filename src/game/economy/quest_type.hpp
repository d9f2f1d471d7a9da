#pragma once

namespace pluxo {

// How a skin is unlocked.
enum class QuestType { MultipleVideoWatch = 0, ReachLevel = 1, RewardedVideo = 2, SpendGem = 3 };

}  // namespace pluxo
