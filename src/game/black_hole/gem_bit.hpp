#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// On a gem bit: what it pays when the hole swallows it.
class GemBit : public engine::Component {
 public:
  int Value = 1;

  // Adds Value to the gems collected in this level.
  void ConsumeGem();
};

}  // namespace pluxo
