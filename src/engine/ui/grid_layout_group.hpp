#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/alignment.hpp"

namespace engine {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object in a grid of equal cells, row by row from the
// upper-left, `constraintCount` cells per row. The block of cells is aligned inside the
// padded rectangle by `childAlignment`. Children keep their own scale.
class GridLayoutGroup final : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Padding padding;
  int constraintCount = 3;
  Alignment childAlignment = Alignment::UpperLeft;

  // Positions the children now; the canvas also calls it in every layout pass.
  void SetLayout();

 private:
  std::vector<RectTransform*> _cells;  // reused by every layout pass
};

}  // namespace engine
