#include "engine/ui/ui_mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/bitmap.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class UiMeshTest : public ui_testing::UiTest {
 protected:
  // Area covered by the mesh's triangles, and the centroid of that area.
  static float Area(const UiMesh& mesh, Vector2* centroid = nullptr) {
    float total = 0;
    Vector2 weighted;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    // Testing i + 2 keeps an empty list or an incomplete last triangle from being read past its
    // end.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
      // Half the cross product of two edges; the absolute value makes either winding count as
      // positive. Corners (0,0), (200,0) and (0,100) give 10000.
      float area = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
      total += area;
      // A triangle's centroid is the mean of its corners; weighting it by area keeps small slivers
      // from pulling the result.
      weighted += (a + b + c) * (area / 3);
    }
    // With no area there is nothing to divide by, and the caller's vector stays as it was.
    if (centroid && total > 0) *centroid = weighted / total;
    return total;
  }
};

struct FillCase {
  Image::FillMethod method;
  // The meaning depends on the method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int origin;
  bool clockwise;
  float amount;
  // Zero for a full image, whose centroid is the centre itself and so has no direction to compare.
  Vector2 centroidDirection;  // where the filled part lies, from the centre
};

class FillGeometry : public UiMeshTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillGeometry, CoversTheFilledShareOnTheRightSide) {
  const FillCase& c = GetParam();
  Image& img = AddImage("Img", {0, 0}, {200, 100});
  img.type = Image::Type::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.fillClockwise = c.clockwise;
  img.SetFillAmount(c.amount);
  UiMesh mesh;
  img.PopulateMesh(mesh);
  Vector2 centroid;
  // Horizontal and vertical fills cover exactly the share; a radial sector of a
  // rectangle covers its angular share only on a square at eighths of a turn, so the
  // radial cases use a square and amounts in eighths.
  float expected = 200 * 100 * c.amount;
  if (c.method == Image::FillMethod::Radial360) {
    img.rectTransform()->sizeDelta = {150, 150};
    // The first mesh was built for the 200 x 100 size, and its triangles must not count towards
    // the new area.
    mesh.Clear();
    img.PopulateMesh(mesh);
    expected = 150 * 150 * c.amount;
  }
  // The slack is a thousandth plus half a unit, so 6.5 for an expected 6000.
  EXPECT_NEAR(Area(mesh, &centroid), expected, expected * 0.001f + 0.5f);
  if (c.centroidDirection.sqrMagnitude() > 0) {
    // A dot product of unit vectors above 0.9 keeps the centroid within about 26 degrees of the
    // expected direction.
    EXPECT_GT(Vector2::Dot(centroid.normalized(), c.centroidDirection.normalized()), 0.9f)
        << "centroid " << centroid.x << ", " << centroid.y;
  }
}

using M = Image::FillMethod;
// Horizontal 0.3 from the left fills x from -100 to -40: area 6000, centroid (-70, 0). The radial
// eighth clockwise from the bottom is the triangle (0,0), (0,-75), (-75,-75): area 2812.5, which
// is 22500 / 8, and centroid (-25, -50), close to the direction (-1, -2.4).
INSTANTIATE_TEST_SUITE_P(
    Cases, FillGeometry,
    ::testing::Values(FillCase{M::Horizontal, 0, true, 0.3f, {-1, 0}}, FillCase{M::Horizontal, 1, true, 0.3f, {1, 0}},
                      FillCase{M::Vertical, 0, true, 0.5f, {0, -1}}, FillCase{M::Vertical, 1, true, 0.25f, {0, 1}},
                      FillCase{M::Horizontal, 0, true, 1.0f, {0, 0}},
                      // Radial: a quarter clockwise from the top lies upper right; counter-clockwise upper left.
                      FillCase{M::Radial360, 2, true, 0.25f, {1, 1}}, FillCase{M::Radial360, 2, false, 0.25f, {-1, 1}},
                      FillCase{M::Radial360, 0, true, 0.5f, {-1, 0}}, FillCase{M::Radial360, 1, true, 0.5f, {0, -1}},
                      FillCase{M::Radial360, 3, false, 0.5f, {0, -1}},
                      FillCase{M::Radial360, 0, true, 0.125f, {-1, -2.4f}},
                      FillCase{M::Radial360, 2, true, 0.875f, {0.5f, -1}},
                      FillCase{M::Radial360, 2, true, 1.0f, {0, 0}}));

// The progress circles change their fill every frame; their share of the mesh must not.
TEST_F(UiMeshTest, ARadialFillTakesTheSameShareOfTheMeshAtEveryAmount) {
  Image& img = AddImage("Img", {0, 0}, {200, 100});
  img.type = Image::Type::Filled;
  img.fillMethod = Image::FillMethod::Radial360;
  std::vector<size_t> vertices, indices;
  // Zero is left out because an empty fill adds no triangles at all, as the next test shows.
  for (float amount : {0.01f, 0.2f, 0.5f, 0.7f, 0.99f, 1.0f}) {
    img.SetFillAmount(amount);
    UiMesh mesh;
    img.PopulateMesh(mesh);
    vertices.push_back(mesh.vertices().size());
    indices.push_back(mesh.indices().size());
  }
  for (size_t i = 1; i < vertices.size(); ++i) {
    EXPECT_EQ(vertices[i], vertices[0]) << "amount case " << i;
    EXPECT_EQ(indices[i], indices[0]) << "amount case " << i;
  }
}

TEST_F(UiMeshTest, EmptyFillDrawsNothingAndAmountsAreClamped) {
  Image& img = AddImage("Img", {0, 0}, {100, 100});
  img.type = Image::Type::Filled;
  img.SetFillAmount(-2);
  EXPECT_EQ(img.fillAmount(), 0);
  UiMesh mesh;
  img.PopulateMesh(mesh);
  EXPECT_TRUE(mesh.indices().empty());
  img.SetFillAmount(7);
  EXPECT_EQ(img.fillAmount(), 1);
  // Comparisons with NaN are false, so a plain clamp would let it through; it has to end up as an
  // empty fill.
  img.SetFillAmount(std::nanf(""));
  EXPECT_EQ(img.fillAmount(), 0);
}

TEST_F(UiMeshTest, CanvasGroupAlphaMultipliesItsSubtreeAndHidesAtZero) {
  Image& outer = AddImage("Outer", {0, 0}, {100, 100});
  auto& group = outer.gameObject().AddComponent<CanvasGroup>();
  Image& inner = AddImage("Inner", {0, 0}, {50, 50}, &outer.transform());
  auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
  inner.color = Color(1, 1, 1, 0.5f);
  group.alpha = 0.5f;
  innerGroup.alpha = 0.5f;
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  // BuildMesh takes the scratch list from the caller, so one list serves both builds here.
  UiRenderer::BuildMesh(*canvas, mesh, scratch);
  ASSERT_EQ(mesh.vertices().size(), 8u);
  EXPECT_EQ(mesh.vertices()[0].color.a, 128);  // outer: 0.5
  // Both groups and the image's own alpha multiply: 0.125 x 255 = 31.875, rounded to 32.
  EXPECT_EQ(mesh.vertices()[4].color.a, 32);   // inner: 0.5 x 0.5 x 0.5
  // Zero on the outer group must remove the inner image too, although its own group is still at
  // 0.5, and leave no vertices rather than transparent ones.
  group.alpha = 0;
  mesh.Clear();
  UiRenderer::BuildMesh(*canvas, mesh, scratch);
  EXPECT_TRUE(mesh.vertices().empty());
}

TEST_F(UiMeshTest, DrawOrderFollowsTheHierarchyAndMergesSameTextureRuns) {
  Image& a = AddImage("A", {0, 0}, {100, 100});
  AddImage("AChild", {0, 0}, {10, 10}, &a.transform());
  Image& b = AddImage("B", {300, 0}, {100, 100});
  // Colour is stored per vertex, so a differently coloured image can still join the same draw.
  b.color = Color::red();
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  UiRenderer::BuildMesh(*canvas, mesh, scratch);
  ASSERT_EQ(mesh.vertices().size(), 12u);
  // Vertex 4 starts the second image. The child is 10 wide and centred on the screen's 540, so its
  // left edge is at 535; B in its place would start at 790.
  EXPECT_NEAR(mesh.vertices()[4].position.x, 540 - 5, 1e-3);  // the child right after its parent
  EXPECT_EQ(mesh.vertices()[8].color, Color32(255, 0, 0, 255));
  EXPECT_EQ(mesh.spans().size(), 1u);  // all untextured: one draw
}

// Draws break only where a second colour image or glyph atlas is needed, so a screen of one
// sprite page and one font, with plain rectangles between, is one draw; every triangle keeps its
// place in the drawing order and says how it is coloured.
TEST_F(UiMeshTest, SpritesGlyphsAndPlainRectanglesOfOneAtlasEachShareADraw) {
  Bitmap pageA, pageB, font;
  using K = UiTextureKind;
  struct Quad {
    const Bitmap* texture;
    K kind;
  };
  struct Case {
    std::vector<Quad> quads;
    size_t draws;
  };
  const Case cases[] = {
      {{{&pageA, K::Color},
        {&font, K::DistanceField},
        {nullptr, K::Color},
        {&pageA, K::Color},
        {&font, K::DistanceField}},
       1},
      {{{&pageA, K::Color}, {&pageB, K::Color}, {&font, K::DistanceField}}, 2},
      {{{&font, K::DistanceField}, {&pageA, K::Color}, {&pageB, K::Color}, {&pageA, K::Color}}, 3},
      {{{nullptr, K::Color}, {nullptr, K::DistanceField}}, 1},
  };
  for (const Case& c : cases) {
    UiMesh mesh;
    for (const Quad& q : c.quads) {
      mesh.SetTexture(q.texture, q.kind);
      mesh.AddQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white());
    }
    ASSERT_EQ(mesh.spans().size(), c.draws);
    uint32_t next = 0;
    for (const UiDrawSpan& span : mesh.spans()) {
      EXPECT_EQ(span.firstIndex, next) << "spans follow each other in drawing order";
      next += span.indexCount;
      for (uint32_t i = span.firstIndex; i < span.firstIndex + span.indexCount; ++i) {
        const Quad& q = c.quads[i / 6];
        const float kind = mesh.vertices()[mesh.indices()[i]].kind;
        if (!q.texture) {
          EXPECT_EQ(kind, static_cast<float>(K::Untextured));
        } else {
          EXPECT_EQ(kind, static_cast<float>(q.kind));
          EXPECT_EQ(q.kind == K::Color ? span.texture : span.distanceField, q.texture) << "sampled from its own atlas";
        }
      }
    }
    EXPECT_EQ(next, mesh.indices().size());
  }
}

}  // namespace
