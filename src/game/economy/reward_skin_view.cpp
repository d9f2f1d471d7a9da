#include "game/economy/reward_skin_view.hpp"

namespace pluxo {

void RewardSkinView::Render() {}

}  // namespace pluxo
