/*
 * Checks how an Image of type Sliced is cut into a grid by its sprite's border, and how
 * SpriteLibrary obtains those borders. The parameterised cases build the canvas mesh and compare
 * the vertices it draws with four expected column lines and four row lines, in position and in
 * texture coordinate. Other tests cover an image without a border, batching within one atlas, and
 * borders read from settings files. The border tests work on the shared SpriteLibrary instance, so
 * names added there must not clash with those of other tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// A 40 x 20 sprite somewhere in its atlas, with borders left 10, bottom 4, right 6, top 8.
Sprite SlicedSprite() {
  Sprite s;
  s.name = "slice";
  // The sprite spans 0.5 to 0.54 across and 0.25 to 0.27 down the atlas, so one sprite unit is
  // 0.04 / 40 = 0.02 / 20 = 0.001 in both directions.
  s.uv = {0.5f, 0.25f, 0.04f, 0.02f};
  s.size = {40, 20};
  s.border = {10, 4, 6, 8};
  return s;
}

struct SliceCase {
  const char* name;
  Vector2 size;
  float xs[4];  // column lines, from the rectangle's left edge
  float ys[4];  // row lines, from its bottom edge
  // Quads expected in the mesh. A column or row without extent gives none: two columns by three
  // rows make 6 instead of 9.
  size_t cells;
};

class SlicedImageTest : public ui_testing::UiTest, public testing::WithParamInterface<SliceCase> {
 protected:
  // Returns the mesh of the whole canvas, so a test that counts indices must have nothing else
  // drawn on it.
  UiMesh BuildMesh() {
    UiMesh mesh;
    std::vector<Graphic*> scratch;
    UiRenderer::BuildMesh(*canvas, mesh, scratch);
    return mesh;
  }
};

TEST_P(SlicedImageTest, KeepsBordersUnscaledAndMapsThemToTheSpriteEdges) {
  const SliceCase& c = GetParam();
  Sprite sprite = SlicedSprite();
  Image& image = AddImage("Panel", {0, 0}, c.size);
  // With the pivot at the lower left corner and the position at the canvas centre, At(0, 0) is
  // that corner on screen. Subtracting it below gives positions measured from the left and bottom
  // edges, as the cases state them.
  image.rectTransform()->pivot = {0, 0};
  image.rectTransform()->SetAnchoredPosition({0, 0});
  // The image only points at this local sprite, so the mesh has to be built before the scope ends.
  image.sprite = &sprite;
  image.type = Image::Type::Sliced;
  UiMesh mesh = BuildMesh();
  ASSERT_EQ(mesh.spans().size(), 1u);
  // A cell is two triangles, hence six indices.
  EXPECT_EQ(mesh.indices().size(), c.cells * 6);

  // Each grid line sits where the case says, and carries the texture coordinate of its sprite edge.
  const float us[4] = {0.5f, 0.5f + 0.04f * 10 / 40, 0.54f - 0.04f * 6 / 40, 0.54f};
  // Texture rows run against the canvas's y: the bottom edge has the larger coordinate, 0.27, and
  // the top edge 0.25. The bottom border of 4 ends at 0.27 - 0.004 = 0.266, the top border of 8 at
  // 0.25 + 0.008 = 0.258.
  const float vs[4] = {0.27f, 0.27f - 0.02f * 4 / 20, 0.25f + 0.02f * 8 / 20, 0.25f};
  const Vector2 origin = At(0, 0);
  // Walking the indices checks the vertices that triangles really use.
  for (uint32_t index : mesh.indices()) {
    const UiVertex& v = mesh.vertices()[index];
    Vector2 p = v.position - origin;
    auto column = std::find_if(std::begin(c.xs), std::end(c.xs), [&](float x) { return std::abs(x - p.x) < 1e-3f; });
    auto row = std::find_if(std::begin(c.ys), std::end(c.ys), [&](float y) { return std::abs(y - p.y) < 1e-3f; });
    ASSERT_NE(column, std::end(c.xs)) << p.x;
    ASSERT_NE(row, std::end(c.ys)) << p.y;
    // Of equal lines (a squeezed middle), the uv may be that of either.
    bool uOk = false, vOk = false;
    // All four lines are tried because two can share a position with different coordinates: in
    // NoMiddle both inner columns lie at 10, one with 0.51 and the other with 0.534.
    for (size_t k = 0; k < 4; ++k) {
      uOk = uOk || (std::abs(c.xs[k] - p.x) < 1e-3f && std::abs(us[k] - v.uv.x) < 1e-6f);
      vOk = vOk || (std::abs(c.ys[k] - p.y) < 1e-3f && std::abs(vs[k] - v.uv.y) < 1e-6f);
    }
    EXPECT_TRUE(uOk) << p.x << " " << v.uv.x;
    EXPECT_TRUE(vOk) << p.y << " " << v.uv.y;
  }
}

// When there is room, the inner lines lie a border's width from the edges: at width 200 they are
// at 10 and 200 - 6 = 194. When there is not, each axis shrinks its own pair in proportion: in
// Tiny a width of 4 splits 10:6 into 2.5 and 1.5, and a height of 3 splits 4:8 into 1 and 2.
INSTANTIATE_TEST_SUITE_P(Sizes, SlicedImageTest,
                         testing::Values(SliceCase{"Larger", {200, 100}, {0, 10, 194, 200}, {0, 4, 92, 100}, 9},
                                         SliceCase{"SpriteSize", {40, 20}, {0, 10, 34, 40}, {0, 4, 12, 20}, 9},
                                         // Exactly the borders: the middle has no area.
                                         SliceCase{"NoMiddle", {16, 12}, {0, 10, 10, 16}, {0, 4, 4, 12}, 4},
                                         // Narrower than left + right: both shrink to fill the width, 5:3.
                                         SliceCase{"Narrow", {8, 100}, {0, 5, 5, 8}, {0, 4, 92, 100}, 6},
                                         // Lower than bottom + top: both shrink, 1:2.
                                         SliceCase{"Low", {200, 6}, {0, 10, 194, 200}, {0, 2, 2, 6}, 6},
                                         SliceCase{"Tiny", {4, 3}, {0, 2.5f, 2.5f, 4}, {0, 1, 1, 3}, 4}),
                         [](const testing::TestParamInfo<SliceCase>& p) { return std::string(p.param.name); });

TEST_F(SlicedImageTest, WithoutABorderASlicedImageIsOneQuad) {
  Sprite sprite = SlicedSprite();
  sprite.border = {};
  Image& image = AddImage("Panel", {0, 0}, {300, 300});
  image.sprite = &sprite;
  image.type = Image::Type::Sliced;
  EXPECT_EQ(BuildMesh().indices().size(), 6u);
}

TEST_F(SlicedImageTest, SlicedImagesOfOneAtlasBatchAndKeepTheirTint) {
  Sprite sprite = SlicedSprite();
  Bitmap atlas;
  sprite.atlas = &atlas;
  for (int i = 0; i < 5; ++i) {
    // A step of 120 with a height of 100 keeps the images from overlapping.
    Image& image = AddImage("Panel" + std::to_string(i), {0, static_cast<float>(i) * 120}, {300, 100});
    image.sprite = &sprite;
    image.type = Image::Type::Sliced;
    image.color = Color(1, 0.5f, 0, 1);
  }
  UiMesh mesh = BuildMesh();
  // All five share one atlas, so they must merge into a single span.
  ASSERT_EQ(mesh.spans().size(), 1u);
  EXPECT_EQ(mesh.spans()[0].texture, &atlas);
  // The green channel is 0.5 * 255 = 127.5, which rounds up to 128.
  for (const UiVertex& v : mesh.vertices()) EXPECT_EQ(v.color, Color32(255, 128, 0, 255));
}

TEST(SpriteBorders, SettingsFilesGiveBordersThatMustFitTheirPicture) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "pluxo_sprite_border_test";
  // Removes whatever an interrupted run left behind, since leftover files would change the count
  // LoadFolder returns.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before LoadFolder reads them.
  std::ofstream(dir / "bordered_probe.sprite.json") << R"({"size": 64, "border": [3, 4, 5, 6]})";
  std::ofstream(dir / "wide_probe.sprite.json") << R"({"border": [30, 0, 30, 0]})";
  std::ofstream(dir / "odd_probe.sprite.json") << R"({"border": [1, 2]})";
  std::ofstream(dir / "broken_probe.sprite.json") << "{";
  testing_support::LogCapture log;
  SpriteLibrary& lib = SpriteLibrary::Instance();
  // The two well-formed files count. wide_probe is among them although its border will not fit,
  // because there is no picture yet to measure it against.
  EXPECT_EQ(lib.LoadFolder(dir), 2);
  EXPECT_EQ(log.Count("odd_probe.sprite.json: \"border\" is not [left, bottom, right, top]"), 1u);
  EXPECT_EQ(log.Count("broken_probe.sprite.json are not a JSON object"), 1u);

  Bitmap pixels;
  pixels.Resize(40, 40, 4);
  // The settings were read before the picture exists, so Add has to find the border kept under
  // this name and apply it.
  lib.Add("bordered_probe", pixels);
  lib.Add("wide_probe", pixels);  // 30 + 30 > 40
  ASSERT_NE(lib.Find("bordered_probe"), nullptr);
  EXPECT_EQ(lib.Find("bordered_probe")->border, (SpriteBorder{3, 4, 5, 6}));
  // A border that does not fit is dropped, but the sprite itself is kept.
  EXPECT_TRUE(lib.Find("wide_probe")->border.empty());
  EXPECT_EQ(log.Count("The border of wide_probe does not fit its 40x40 picture"), 1u);
  // A border set after the picture reaches it too.
  lib.SetBorder("wide_probe", {10, 0, 10, 0});
  EXPECT_EQ(lib.Find("wide_probe")->border, (SpriteBorder{10, 0, 10, 0}));
  fs::remove_all(dir);
}

TEST(SpriteBorders, TheRoundedPanelAndButtonAreSliced) {
  SpriteLibrary& lib = SpriteLibrary::Instance();
  ASSERT_TRUE(lib.EnsureLoaded());
  for (const char* name : {"panel_rounded", "button_rounded"}) {
    SCOPED_TRACE(name);
    const Sprite* s = lib.Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->border.empty());
    // Strictly less, so that some width is left between the borders to stretch.
    EXPECT_LT(s->border.left + s->border.right, s->size.x);
    EXPECT_LT(s->border.bottom + s->border.top, s->size.y);
  }
}

}  // namespace
