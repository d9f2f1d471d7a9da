#include "game/analytics/fps_counter.hpp"

namespace pluxo {

void FpsCounter::CollectAverageFps() {}

void FpsCounter::SendFpsCounts() {}

}  // namespace pluxo
