#include "game/black_hole/taptic_handler.hpp"

namespace pluxo {

void TapticHandler::Died() {}

}  // namespace pluxo
