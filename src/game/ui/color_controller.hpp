#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The colour schemes that change from level to level.
class ColorController : public engine::Component {
 public:
  void OnLevelPassed();
};

}  // namespace pluxo
