/*
 * Checks where anchored rectangles and grid cells land on the screen by reading their world
 * corners back. The tests share a scene and a canvas from the fixture. Those that resize the
 * canvas call UpdateLayout before reading corners, and the grid test calls SetLayout to place its
 * cells. Expected values are screen pixels with y growing upwards.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "engine/platform/screen.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class RectTransformTest : public ui_testing::UiTest {};

// The anchors pick a span of the parent and sizeDelta is added to it. In the stretched case the
// span is 1080 wide, so 1080 - 20 = 1060, centred with 10 left on either side.
struct AnchorCase {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedScreenRect;  // in screen pixels on a 1080 x 1920 canvas
};

// Combines the canvas fixture with the parameter interface, so each case runs on its own freshly
// built canvas.
class AnchorLayout : public RectTransformTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorLayout, PlacesTheRectangleInsideTheParent) {
  const AnchorCase& c = GetParam();
  auto& o = scene.CreateObject("Child", &canvas->transform());
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.sizeDelta = c.sizeDelta;
  rt.SetAnchoredPosition(c.anchoredPosition);
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  // Corner 0 is the lower left and corner 2 the upper right, so these two pin down the whole
  // rectangle. In the top-right case the pivot lands at (1060, 1900), and taking off 200 x 100
  // gives the minimum (860, 1800).
  EXPECT_NEAR(corners[0].x, c.expectedScreenRect.xMin(), 1e-3);
  EXPECT_NEAR(corners[0].y, c.expectedScreenRect.yMin(), 1e-3);
  EXPECT_NEAR(corners[2].x, c.expectedScreenRect.xMax(), 1e-3);
  EXPECT_NEAR(corners[2].y, c.expectedScreenRect.yMax(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout,
                         ::testing::Values(
                             // Centred 100 x 50.
                             AnchorCase{
                                 {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
                             // Top-right corner, pivot at its own top-right, 20 px inside.
                             AnchorCase{{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, {860, 1800, 200, 100}},
                             // Stretched with 10 px margins on every side.
                             AnchorCase{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1060, 1900}},
                             // A bottom strip stretched horizontally, 150 tall.
                             AnchorCase{{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}, {0, 30, 1080, 150}}));

TEST_F(RectTransformTest, CanvasScalesReferenceUnitsToTheScreen) {
  auto& rt = AddRect("Box", {100, 0}, {200, 200});
  canvas->screenSize = {540, 960};  // half the reference resolution
  canvas->UpdateLayout();
  // Width and height agree here: 540 / 1080 and 960 / 1920 are both 0.5.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 270 + 0, 1e-3);  // centre 270 + 50, half width 50
  EXPECT_NEAR(corners[2].x, 370, 1e-3);
  // Centre height 480 less half of the scaled height, 200 * 0.5 / 2 = 50.
  EXPECT_NEAR(corners[0].y, 430, 1e-3);
}

TEST_F(RectTransformTest, CanvasFollowsThePlatformScreenUntilGivenASize) {
  // A zero size makes the canvas take its size from Screen.
  canvas->screenSize = {0, 0};
  Screen::SetSize(540, 960);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  Screen::SetSize(1080, 2340);
  // At 0 only the width counts: 1080 / 1080 = 1, and the extra height becomes canvas height, 2340
  // units.
  canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  canvas->UpdateLayout();
  EXPECT_FLOAT_EQ(canvas->GetComponent<RectTransform>()->rect().height, 2340);
  // Screen is set through a static call, so the tall size is not left behind for later tests.
  Screen::SetSize(540, 960);
}

TEST_F(RectTransformTest, ResizedParentKeepsAnchoredPositionOfACornerChild) {
  auto& o = scene.CreateObject("TopRight", &canvas->transform());
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
  rt.sizeDelta = {100, 100};
  rt.SetAnchoredPosition({-10, -10});
  // A taller phone: the canvas grows and the child must stay at the top-right corner.
  canvas->screenSize = {1080, 2340};
  canvas->matchWidthOrHeight = 0;
  canvas->UpdateLayout();
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  // The new corner is (1080, 2340), less the 10 px offset on both axes.
  EXPECT_NEAR(corners[2].x, 1070, 1e-3);
  EXPECT_NEAR(corners[2].y, 2330, 1e-3);
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto& rt = AddRect("Box", {0, 0}, {10, 10});
  rt.transform().SetLocalPosition({25, -40, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(25, -40));
  // A layout pass must keep the moved position and not restore the old one.
  canvas->UpdateLayout();
  EXPECT_EQ(rt.transform().localPosition(), Vector3(25, -40, 0));
}

TEST_F(RectTransformTest, GridPlacesActiveChildrenRowByRow) {
  // Centred on the 1080 x 1920 canvas: the left edge is 540 - 200 = 340 and the top is 960 + 200 =
  // 1160.
  auto& container = AddRect("Grid", {0, 0}, {400, 400});
  auto& grid = container.gameObject().AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 50};
  grid.spacing = {10, 20};
  grid.padding.left = 5;
  grid.padding.top = 7;
  grid.constraintCount = 3;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(&AddRect("Cell" + std::to_string(i), {0, 0}, {1, 1}, &container.transform()));
  cells[1]->gameObject().SetActive(false);  // skipped: the others close up
  grid.SetLayout();
  // Corner 1 is the upper left.
  auto topLeft = [](RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Vector2{c[1].x, c[1].y};
  };
  // The container's upper-left corner is at (340, 1160) on the screen.
  EXPECT_EQ(topLeft(cells[0]), Vector2(345, 1153));
  // Cell 2 takes the second column that cell 1 gave up: 340 + 5 + 100 + 10 = 455.
  EXPECT_EQ(topLeft(cells[2]), Vector2(455, 1153));
  EXPECT_EQ(topLeft(cells[3]), Vector2(565, 1153));
  EXPECT_EQ(topLeft(cells[4]), Vector2(345, 1083));  // second row: 50 + 20 lower
  // The grid's cell size replaces the 1 x 1 the cell was created with.
  EXPECT_EQ(cells[4]->sizeDelta, Vector2(100, 50));
}

}  // namespace
