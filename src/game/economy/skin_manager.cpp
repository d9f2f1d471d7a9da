/*
 * Defines the one shared reward action, empty until something sets it.
 */
#include "game/economy/skin_manager.hpp"

namespace pluxo {

std::function<void()> SkinManager::OnSkinRewardedAdWatchedSuccesfuly;

}  // namespace pluxo
