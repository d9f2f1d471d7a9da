#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/image_io.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "offscreen_fixture.hpp"

using namespace engine;

namespace {

int Brightness(Color32 c) { return c.r + c.g + c.b; }

}  // namespace

// A grey track seen as the game sees it, lit by a sun from the right and a little behind,
// with a 0.1-unit cube resting on it.
class ShadowScreenshot : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    SceneObject& cam = scene->CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0.5f, -0.7f});
    cam.transform().SetEulerAngles({35, 0, 0});
    camera = &cam.AddComponent<Camera>();
    SceneObject& sunObject = scene->CreateObject("Sun");
    sunObject.transform().SetEulerAngles({50, -75, 0});
    sun = &sunObject.AddComponent<Light>();
    track = Add(PrimitiveType::Cube, {0, -0.05f, 2}, {1.3f, 0.1f, 8}, Material::Create("Track", {0.6f, 0.6f, 0.6f, 1}));
    cube = Add(PrimitiveType::Cube, {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f}, Material::Create("Bit", {0.9f, 0.3f, 0.2f, 1}));
    // The sun's direction along the track's surface, and how far the cube reaches that way.
    Vector3 d = sunObject.transform().forward();
    along = Vector3{d.x, 0, d.z}.normalized();
    reach = 0.05f / std::max(std::fabs(along.x), std::fabs(along.z));
  }

  MeshRenderer* Add(PrimitiveType type, Vector3 p, Vector3 s, std::shared_ptr<Material> m) {
    SceneObject& o = scene->CreateObject(PrimitiveMesh::Name(type));
    o.transform().SetPosition(p);
    o.transform().SetLocalScale(s);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Get(type);
    r.SetSharedMaterial(std::move(m));
    return &r;
  }

  // A point on the track's surface, `distance` beyond the cube's edge along the sun (negative: on
  // the sun's side).
  Vector3 OnTrack(float distance) const {
    Vector3 p = along * (reach + std::fabs(distance)) * (distance < 0 ? -1.0f : 1.0f);
    return {p.x, 0, p.z};
  }

  Camera* camera = nullptr;
  Light* sun = nullptr;
  MeshRenderer* track = nullptr;
  MeshRenderer* cube = nullptr;
  Vector3 along;
  float reach = 0;
};

TEST_F(ShadowScreenshot, ASmallCubeCastsACrispContactShadowWithoutAcne) {
  PixelBuffer image = Draw();
  std::filesystem::create_directories("build/screenshots");
  EXPECT_TRUE(WritePng(image, "build/screenshots/shadow_contact.png"));

  int lit = Brightness(PixelAt(image, *camera, {0.15f, 0, 0.3f}));
  // Open track (below the cube in the picture, and to its upper right): smooth from pixel to
  // pixel, where acne would show as stripes.
  struct Block {
    int left, top, right, bottom;
  };
  for (Block b : {Block{10, 330, 260, 470}, Block{150, 100, 240, 160}})
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        int here = Brightness(image.At(x, y));
        ASSERT_LE(std::abs(here - Brightness(image.At(x + 1, y))), 4) << "acne at " << x << ", " << y;
        ASSERT_LE(std::abs(here - Brightness(image.At(x, y + 1))), 4) << "acne at " << x << ", " << y;
        ASSERT_NEAR(here, lit, 40) << "open track at " << x << ", " << y << " is not in shadow";
      }
  // Right at the foot of the cube on the far side from the sun: in shadow (no gap under it).
  for (float d : {0.006f, 0.015f, 0.03f}) {
    int b = Brightness(PixelAt(image, *camera, OnTrack(d)));
    EXPECT_LT(b, lit * 3 / 4) << d << " beyond the cube's foot";
  }
  // On the sun's side, and beyond the end of the shadow (0.1 high, the sun 50 degrees up), lit.
  EXPECT_NEAR(Brightness(PixelAt(image, *camera, OnTrack(-0.01f))), lit, 15) << "on the sun's side";
  EXPECT_NEAR(Brightness(PixelAt(image, *camera, OnTrack(0.16f))), lit, 15) << "past the shadow's end";
}

TEST_F(ShadowScreenshot, ShadowsFollowTheLightAndItsSettings) {
  Vector3 inShadow = OnTrack(0.02f);
  struct Case {
    const char* what;
    bool shadows;
    bool castShadows;
    float strength;
    bool dark;
  };
  for (Case c : {Case{"shadows on", true, true, 0.75f, true}, Case{"light without shadows", false, true, 0.75f, false},
                 Case{"renderer casts none", true, false, 0.75f, false}, Case{"strength 0", true, true, 0.0f, false}}) {
    sun->shadows = c.shadows;
    sun->shadowStrength = c.strength;
    cube->castShadows = c.castShadows;
    PixelBuffer image = Draw();
    int lit = Brightness(PixelAt(image, *camera, {0.15f, 0, 0.3f}));
    int there = Brightness(PixelAt(image, *camera, inShadow));
    if (c.dark)
      EXPECT_LT(there, lit * 3 / 4) << c.what;
    else
      EXPECT_NEAR(there, lit, 15) << c.what;
  }
}
