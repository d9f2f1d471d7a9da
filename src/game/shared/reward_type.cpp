/*
 * Maps each reward type to a fixed string literal, which callers need not free.
 */
#include "game/shared/reward_type.hpp"

namespace pluxo {

const char* RewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::Continue:
      return "Continue";
    case RewardType::Skin:
      return "Skin";
    case RewardType::GemMultiplier:
      return "GemMultiplier";
  }
  return nullptr;
}

}  // namespace pluxo
