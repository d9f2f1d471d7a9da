#include <filesystem>

#include "engine/platform/image_io.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "offscreen_fixture.hpp"

using namespace engine;

namespace {

int Brightness(Color32 c) { return c.r + c.g + c.b; }
bool Dominant(Color32 c, int channel) {
  int v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (i != channel && v[channel] < v[i] + 30) return false;
  return true;
}

}  // namespace

// A track with a round opening in it, a green bar sunk halfway into the opening's right half (it
// runs towards the camera, longer than the opening, so its near end lies under the track) and a
// blue cube resting beside it.
class SurfaceCutoutScreenshot : public OffscreenTest {
 protected:
  static constexpr Vector3 Centre{0, 0, 0.3f};
  static constexpr float Radius = 0.15f;

  void SetUp() override {
    OffscreenTest::SetUp();
    if (IsSkipped()) return;
    SceneObject& cam = scene->CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0.5f, -0.7f});
    cam.transform().SetEulerAngles({35, 0, 0});
    camera = &cam.AddComponent<Camera>();
    SceneObject& sun = scene->CreateObject("Sun");
    sun.transform().SetEulerAngles({60, -40, 0});
    sun.AddComponent<Light>();
    trackMaterial = Material::Create("Track", {0.6f, 0.6f, 0.6f, 1});
    Add({0, -0.05f, 2}, {1.3f, 0.1f, 8}, trackMaterial);
    bar = Add({0.1f, 0, 0.3f}, {0.12f, 0.12f, 0.5f}, Material::Create("Bar", {0.1f, 0.9f, 0.2f, 1}));
    Add({-0.2f, 0.05f, 0.7f}, {0.1f, 0.1f, 0.1f}, Material::Create("Beside", {0.1f, 0.2f, 0.9f, 1}));

    SceneObject& hole = scene->CreateObject("Hole");
    hole.transform().SetPosition(Centre);
    cutout = &hole.AddComponent<SurfaceCutout>();
    cutout->surfaceMaterials = {trackMaterial};
    cutout->radius = Radius;
  }

  MeshRenderer* Add(Vector3 p, Vector3 s, std::shared_ptr<Material> m) {
    SceneObject& o = scene->CreateObject("Box");
    o.transform().SetPosition(p);
    o.transform().SetLocalScale(s);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Get(PrimitiveType::Cube);
    r.SetSharedMaterial(std::move(m));
    return &r;
  }

  Camera* camera = nullptr;
  std::shared_ptr<Material> trackMaterial;
  MeshRenderer* bar = nullptr;
  SurfaceCutout* cutout = nullptr;
};

TEST_F(SurfaceCutoutScreenshot, TheOpeningIsDarkAndOnlyWhatIsInsideItShowsBelowTheSurface) {
  PixelBuffer image = Draw();
  std::filesystem::create_directories("build/screenshots");
  EXPECT_TRUE(WritePng(image, "build/screenshots/surface_cutout.png"));

  int track = Brightness(PixelAt(image, *camera, {0.15f, 0, -0.05f}));
  EXPECT_GT(track, 400) << "lit track";
  // Inside the opening, beside the bar: the dark inside.
  for (Vector3 p : {Vector3{-0.08f, 0, 0.3f}, Vector3{-0.05f, 0, 0.2f}, Vector3{-0.02f, 0, 0.4f}})
    EXPECT_LT(Brightness(PixelAt(image, *camera, p)), 90) << "inside at " << p.x << ", " << p.z;
  // The rim just outside the opening is darker than the track, but is track.
  int rim = Brightness(PixelAt(image, *camera, Centre - Vector3{0, 0, Radius + 0.01f}));
  EXPECT_LT(rim, track - 60);
  EXPECT_GT(rim, 150);
  // The bar's near end lies outside the opening: above the surface it shows, below it the track
  // hides it.
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {0.1f, 0.03f, 0.05f}), 1)) << "near end above the surface";
  Color32 below = PixelAt(image, *camera, {0.1f, -0.03f, 0.05f});
  EXPECT_FALSE(Dominant(below, 1)) << "near end below the surface";
  EXPECT_NEAR(Brightness(below), track, 60) << "the track in front of the near end";
  // Its side below the surface is seen through the opening, darker the deeper it goes.
  Color32 shallow = PixelAt(image, *camera, {0.04f, -0.01f, 0.3f});
  Color32 deep = PixelAt(image, *camera, {0.04f, -0.03f, 0.3f});
  EXPECT_TRUE(Dominant(shallow, 1)) << "through the opening";
  EXPECT_LT(Brightness(deep), Brightness(shallow));
  // The cube beside the opening is whole.
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {-0.2f, 0.05f, 0.65f}), 2));
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {-0.2f, 0.09f, 0.7f}), 2));
}

TEST_F(SurfaceCutoutScreenshot, TheOpeningFollowsItsObjectAndClosesWhenSwitchedOff) {
  cutout->transform().SetPosition({0.3f, 0, 1.2f});
  PixelBuffer moved = Draw();
  EXPECT_LT(Brightness(PixelAt(moved, *camera, {0.3f, 0, 1.25f})), 90) << "open at the new place";
  EXPECT_FALSE(Dominant(PixelAt(moved, *camera, {0.04f, -0.01f, 0.3f}), 1)) << "closed over the bar";

  cutout->transform().SetLocalScale(Vector3::one() * 2);  // the radius grows with the object
  PixelBuffer scaled = Draw();
  EXPECT_LT(Brightness(PixelAt(scaled, *camera, {0.3f - Radius * 1.5f, 0, 1.2f})), 90);

  cutout->SetEnabled(false);
  PixelBuffer closed = Draw();
  int track = Brightness(PixelAt(closed, *camera, {0.15f, 0, -0.05f}));
  EXPECT_NEAR(Brightness(PixelAt(closed, *camera, {0.3f, 0, 1.25f})), track, 40) << "whole track";
  EXPECT_FALSE(trackMaterial->hasCutout());
}
