/*
 * Draws a tilted white square offscreen, once with no multisampling and once with four samples,
 * and counts the pixels that are neither black nor white. The picture is also saved as a PNG.
 */
#include <filesystem>
#include <set>
#include <string>

#include "engine/platform/image_io.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "offscreen_fixture.hpp"

using namespace engine;

// A white square turned 30 degrees on black: its slanted edges show whether pixels that the
// edge crosses get the part of white they are covered by.
class AntiAliasing : public OffscreenTest, public ::testing::WithParamInterface<int> {
 protected:
  // Set in the constructor because SetUp copies the value into the window settings; the test body
  // would be too late.
  AntiAliasing() { multisamples = GetParam(); }
};

TEST_P(AntiAliasing, SlantedEdgesBlendWithMultisamplingAndStayHardWithout) {
  SceneObject& cam = scene->CreateObject("Camera");
  cam.transform().SetPosition({0, 0, -2});
  auto& camera = cam.AddComponent<Camera>();
  camera.backgroundColor = Color::black();
  SceneObject& square = scene->CreateObject("Square");
  square.transform().SetEulerAngles({0, 0, 30});
  auto& r = square.AddComponent<MeshRenderer>();
  r.mesh = PrimitiveMesh::Get(PrimitiveType::Quad);
  auto white = Material::Create("White", Color::white());
  // Without lighting the face is evenly white, so any grey comes from the edges.
  white->unlit = true;
  r.SetSharedMaterial(white);

  PixelBuffer image = Draw();
  std::filesystem::create_directories("build/screenshots");
  WritePng(image, "build/screenshots/anti_aliasing_" + std::to_string(GetParam()) + ".png");
  std::set<int> greys;
  int partial = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      int v = image.At(x, y).r;
      if (v > 8 && v < 247) {
        ++partial;
        // Groups greys into bands of 32. Coverage of 1/4, 1/2 and 3/4, blended linearly, gives
        // about 64, 128 and 191, which fall in bands 2, 4 and 5.
        greys.insert(v / 32);
      }
    }
  const bool smoothed = GetParam() >= 2;
  EXPECT_EQ(app->window()->multisamples() > 1, smoothed);
  if (smoothed) {
    EXPECT_GT(partial, 200) << "edge pixels in between black and white";
    EXPECT_GE(greys.size(), 3u) << "several steps of coverage";
  } else {
    EXPECT_EQ(partial, 0) << "every pixel black or white";
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, AntiAliasing, ::testing::Values(0, 4),
                         [](const auto& param) { return "samples" + std::to_string(param.param); });
