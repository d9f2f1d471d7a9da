#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace pluxo {

// The presentation set-up: a fixed row of piece templates laid out without bits or a level
// number, for filming. Its presence on the level runner switches the runner's teardown.
class MarketingLevels : public engine::Component {
 public:
  // Template paths of the pieces, in track order.
  std::vector<std::string> Pieces;
  // Added to the gap before the finish line.
  float LengthOffset = 0;
};

}  // namespace pluxo
