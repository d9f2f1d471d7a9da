#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

class Fever;

// The hub of the black hole that the rest of the game talks to.
class BlackHole : public engine::Component {
 public:
  engine::Ref<pluxo::Fever> Fever;
  // Bits swallowed since the level was last built.
  int SwallowedCount = 0;
};

}  // namespace pluxo
