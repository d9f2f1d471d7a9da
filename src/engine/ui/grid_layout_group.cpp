/*
 * Arranges the active children that have a RectTransform as a grid, in child order. SetLayout
 * gathers the cells, measures the block they form, aligns it inside the padded rectangle and
 * places each cell. It overwrites the anchors, size and position of the cells, so values set on
 * them by hand do not last.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void GridLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*>& cells = _cells;
  cells.clear();
  for (Transform* child : transform().children())
    if (child->gameObject().activeSelf())
      if (auto* rt = child->gameObject().GetComponent<RectTransform>()) cells.push_back(rt);
  if (cells.empty()) return;

  int columns = std::max(1, constraintCount);
  int count = static_cast<int>(cells.size());
  int usedColumns = std::min(columns, count);
  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. With fewer cells than columns, only
  // the used columns count towards the width.
  int rows = (count + columns - 1) / columns;
  float blockW = static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x;
  float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;

  Rect r = self->rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  float left = r.xMin() + padding.left + (innerW - blockW) * HorizontalFraction(childAlignment);
  float top = r.yMax() - padding.top - (innerH - blockH) * VerticalFractionFromTop(childAlignment);

  for (int i = 0; i < count; ++i) {
    RectTransform* cell = cells[static_cast<size_t>(i)];
    int col = i % columns, row = i / columns;
    // Anchored to the parent's centre so the anchored position is the local position.
    cell->anchorMin = cell->anchorMax = {0.5f, 0.5f};
    cell->sizeDelta = cellSize;
    // The position is that of the pivot: a 100 wide cell with pivot 0.5 sits 50 right of its left
    // edge.
    float cx = left + static_cast<float>(col) * (cellSize.x + spacing.x) + cellSize.x * cell->pivot.x;
    float cy = top - static_cast<float>(row) * (cellSize.y + spacing.y) - cellSize.y * (1 - cell->pivot.y);
    Vector2 parentCenter = r.center();
    cell->SetAnchoredPosition({cx - parentCenter.x, cy - parentCenter.y});
  }
}

}  // namespace engine
