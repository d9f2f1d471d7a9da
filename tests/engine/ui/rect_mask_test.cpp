/*
 * Checks clipping by measuring the mesh that the renderer builds for a canvas: its triangle area,
 * its bounding box and the vertices along a cut. Tests place masks and images, build the mesh,
 * then compare it with the overlap worked out by hand. Mesh positions have the canvas centre at
 * (540, 960), while offsets in the tests are taken from the parent's centre. Pointer hits are held
 * to the same visible part as drawing.
 */
#include "engine/ui/rect_mask.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_components.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class RectMaskTest : public ui_testing::UiTest {
 protected:
  UiMesh BuildMesh() {
    UiMesh mesh;
    std::vector<Graphic*> scratch;
    UiRenderer::BuildMesh(*canvas, mesh, scratch);
    return mesh;
  }
  // Area covered by the mesh's triangles, and the box around the vertices they use.
  static float Area(const UiMesh& mesh, Rect* bounds = nullptr) {
    // Each triangle adds half the absolute cross product of two edges, so winding does not matter:
    // (0,0), (4,0), (0,2) gives 4. Overlapping triangles are counted twice, so the expected areas
    // hold for a single image.
    float total = 0;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    // The box starts inside out so that the first vertex sets all four sides. With no triangles it
    // stays that way and must not be used.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
      total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
      // Goes through the indices, so a vertex that no triangle uses cannot widen the box.
      for (Vector2 p : {a, b, c}) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
    }
    if (bounds) *bounds = {x0, y0, x1 - x0, y1 - y0};
    return total;
  }
};

struct MaskCase {
  const char* name;
  Vector2 offset;  // of the image, from the centre of a 200 x 200 mask at the canvas centre
  Vector2 size;
  float visibleArea;
  Rect visibleBox;  // relative to the canvas centre; unused when nothing shows
};

// Joins the mask helpers with the parameter, so each MaskCase runs as a test with its own scene.
class MaskedImage : public RectMaskTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(MaskedImage, ShowsOnlyItsPartInsideTheMask) {
  const MaskCase& c = GetParam();
  RectTransform& mask = AddRect("Mask", {0, 0}, {200, 200});
  mask.gameObject().AddComponent<RectMask>();
  AddImage("Cell", c.offset, c.size, &mask.transform());
  UiMesh mesh = BuildMesh();
  Rect box;
  EXPECT_NEAR(Area(mesh, &box), c.visibleArea, 0.5f);
  if (c.visibleArea > 0) {
    // Moves the expected box from the canvas centre to mesh coordinates. For OverTheRightEdge the
    // image spans x 50 to 150 and the mask ends at 100, leaving 50 units that start at 590.
    EXPECT_NEAR(box.x, c.visibleBox.x + 540, 1e-3f);
    EXPECT_NEAR(box.y, c.visibleBox.y + 960, 1e-3f);
    EXPECT_NEAR(box.width, c.visibleBox.width, 1e-3f);
    EXPECT_NEAR(box.height, c.visibleBox.height, 1e-3f);
  } else {
    // Stricter than a zero area, which flat triangles left along an edge would also give.
    EXPECT_TRUE(mesh.indices().empty());
  }
}

// In OverACorner the image spans x -130 to -70 and y 70 to 130, so 30 x 30 remains from (-100,
// 70). In Touching the image begins at x 100, exactly where the mask ends, and nothing may remain.
// The names become test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedImage,
    testing::Values(MaskCase{"Inside", {0, 0}, {100, 100}, 10000, {-50, -50, 100, 100}},
                    MaskCase{"OverTheRightEdge", {100, 0}, {100, 40}, 50 * 40, {50, -20, 50, 40}},
                    MaskCase{"OverACorner", {-100, 100}, {60, 60}, 30 * 30, {-100, 70, 30, 30}},
                    MaskCase{"Outside", {300, 0}, {100, 100}, 0, {}}, MaskCase{"Touching", {150, 0}, {100, 100}, 0, {}},
                    MaskCase{"LargerThanTheMask", {0, 0}, {600, 600}, 200 * 200, {-100, -100, 200, 200}}),
    [](const testing::TestParamInfo<MaskCase>& p) { return std::string(p.param.name); });

TEST_F(RectMaskTest, CutsInterpolateTextureCoordinatesAndColours) {
  RectTransform& mask = AddRect("Mask", {0, 0}, {200, 200});
  mask.gameObject().AddComponent<RectMask>();
  Image& cell = AddImage("Cell", {100, 0}, {200, 100}, &mask.transform());  // x from 0 to 200: half shows
  cell.color = Color(1, 1, 1, 1);
  UiMesh mesh = BuildMesh();
  // Without this flag the test would also pass on an empty mesh or one with no vertex on the cut.
  bool sawCut = false;
  for (uint32_t i : mesh.indices()) {
    const UiVertex& v = mesh.vertices()[i];
    EXPECT_LE(v.position.x, 640 + 1e-3f);
    // The mask's right edge is at 540 + 100 = 640.
    if (std::abs(v.position.x - 640) < 1e-3f) {
      sawCut = true;
      EXPECT_NEAR(v.uv.x, 0.5f, 1e-5f);  // halfway along the image
    }
    // All corners are white, so a vertex made by a cut must be exactly white too, with no rounding
    // loss.
    EXPECT_EQ(v.color, Color32(255, 255, 255, 255));
  }
  EXPECT_TRUE(sawCut);
}

TEST_F(RectMaskTest, NestedMasksClipToTheirOverlapAndADisabledMaskClipsNothing) {
  RectTransform& outer = AddRect("Outer", {0, 0}, {200, 200});
  auto& outerMask = outer.gameObject().AddComponent<RectMask>();
  RectTransform& inner = AddRect("Inner", {100, 0}, {200, 50}, &outer.transform());
  inner.gameObject().AddComponent<RectMask>();
  // Larger than both masks, so the masks alone decide what shows. Outer covers x -100 to 100 and
  // Inner x 0 to 200.
  AddImage("Cell", {0, 0}, {400, 400}, &inner.transform());
  EXPECT_NEAR(Area(BuildMesh()), 100 * 50, 0.5f);  // x 0..100, y -25..25
  outerMask.SetEnabled(false);
  EXPECT_NEAR(Area(BuildMesh()), 200 * 50, 0.5f);
}

TEST_F(RectMaskTest, GraphicsOutsideAMaskAreNotClipped) {
  RectTransform& mask = AddRect("Mask", {0, 0}, {100, 100});
  mask.gameObject().AddComponent<RectMask>();
  // Added without the mask as its parent: a mask affects its descendants, not whatever lies
  // outside its rectangle.
  AddImage("Free", {300, 0}, {100, 100});
  EXPECT_NEAR(Area(BuildMesh()), 10000, 0.5f);
}

TEST_F(RectMaskTest, PointerHitsOutsideTheMaskPassThrough) {
  auto& events = scene.AddSystem<EventSystem>(scene);
  Image& backdrop = AddImage("Backdrop", {0, 0}, {1000, 1000});
  RectTransform& mask = AddRect("Mask", {0, 0}, {200, 200});
  mask.gameObject().AddComponent<RectMask>();
  // Spans x 0 to 200 while the mask ends at 100, so x 50 is on the visible half and x 150 on the
  // hidden one, where the backdrop must be hit instead.
  Image& cell = AddImage("Cell", {100, 0}, {200, 100}, &mask.transform());
  int clicks = 0;
  cell.gameObject().AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });

  // Names the frontmost hit, or gives an empty string when nothing is hit.
  auto top = [&](Vector2 p) {
    auto hits = events.RaycastAll(p);
    return hits.empty() ? std::string() : hits.front().gameObject->name;
  };
  EXPECT_EQ(top(At(50, 0)), "Cell");
  EXPECT_EQ(top(At(150, 0)), backdrop.gameObject().name);  // the cell's hidden part
  // A full press and release on the hidden half must not count; the same pair on the visible half
  // then shows that the button does work.
  events.PointerDown(0, At(150, 0));
  events.PointerUp(0, At(150, 0));
  EXPECT_EQ(clicks, 0);
  events.PointerDown(0, At(50, 0));
  events.PointerUp(0, At(50, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(RectMaskTest, LoadsFromATemplate) {
  RegisterUiComponents();
  SceneObject* grid = AssetDatabase::Instance().Instantiate(ObjectTemplate("Test/Masked", nlohmann::json::parse(R"({
        "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "RectMask"}],
        "children": [{"name": "Cell", "components": [{"type": "Image"}, {"type": "RectTransform", "sizeDelta": [300, 50]}]}]})")),
                                                            &canvas->transform());
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->GetComponent<RectMask>(), nullptr);
  // The layout is run by hand because no frame is stepped before the mesh is built. The 300 wide
  // cell is then cut to the mask's 100, and its height of 50 fits.
  canvas->UpdateLayout();
  EXPECT_NEAR(Area(BuildMesh()), 100 * 50, 0.5f);
}

}  // namespace
