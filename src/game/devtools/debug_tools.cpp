#include "game/devtools/debug_tools.hpp"

namespace pluxo {

void DebugTools::Init() {}

}  // namespace pluxo
