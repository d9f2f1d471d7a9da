#pragma once

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "game/shared/pair.hpp"

namespace pluxo {

// Where the player is: the classic bar, the stage circles or the bonus gem bar.
class LevelProgressUI : public engine::Component {
 public:
  void UpdateLevel(int currentLevel, float progress, bool animate);
  void UpdateProgress(float progress, bool animate);
  void SetColor(const Pair<engine::Color, engine::Color>& colors);
};

}  // namespace pluxo
