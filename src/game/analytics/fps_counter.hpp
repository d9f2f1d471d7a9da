#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// Frame-rate sampling while the player plays.
class FpsCounter : public engine::Component {
 public:
  void CollectAverageFps();
  void SendFpsCounts();
};

}  // namespace pluxo
