#include "game/native/taptic_manager.hpp"

namespace pluxo::KestroNative {

void TapticManager::Selection() {}

}  // namespace pluxo::KestroNative
