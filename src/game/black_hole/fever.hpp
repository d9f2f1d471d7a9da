#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// Fever mode of the black hole.
class Fever : public engine::Component {
 public:
  bool IsInFever = false;
  // Fevers started since the level was last built.
  int FeverStartCount = 0;
};

}  // namespace pluxo
