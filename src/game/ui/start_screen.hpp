#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The start screen: gem balance, stage and steering hint before a level.
class StartScreen : public engine::Component {
 public:
  void RequestSpawnGems();
};

}  // namespace pluxo
