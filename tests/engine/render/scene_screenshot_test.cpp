/*
 * Draws a small scene offscreen and judges the result by single pixels. The fixture builds the
 * camera, lights and four objects once the base class has made a context, and keeps pointers to
 * the parts that tests change. A test alters materials, objects or lights, calls Draw to run a
 * frame and read the picture back, then uses PixelAt to project a world point through the camera
 * to the pixel to inspect. Changes show only in a frame run after them. The drawing and debug line
 * switches are static, so tests set them back before they end.
 */
#include <filesystem>

#include "engine/core/debug_lines.hpp"
#include "engine/core/graphics_context.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "offscreen_fixture.hpp"

using namespace engine;

namespace {

// The channel must lead both others by at least 40, so shading and slight tints don't decide the
// result. For example (200, 170, 0) is not dominantly red, as 200 is less than 170 + 40.
bool Dominant(Color32 c, int channel) {
  int v[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i)
    if (i != channel && v[channel] < v[i] + 40) return false;
  return true;
}
// Ranges from 0 to 765 and ignores alpha.
int Brightness(Color32 c) { return c.r + c.g + c.b; }

std::shared_ptr<Texture> Checker() {
  std::vector<uint8_t> px(16 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Cells are 8 pixels wide, which makes a 2 by 2 board. Pixel (0, 0) gives 0 and is light;
      // pixel (8, 0) gives 1 and is dark.
      uint8_t v = ((x / 8 + y / 8) % 2) ? 20 : 240;
      size_t i = static_cast<size_t>(y * 16 + x) * 4;
      px[i] = px[i + 1] = px[i + 2] = v;
      px[i + 3] = 255;
    }
  auto t = Texture::FromPixels(16, 16, std::move(px));
  // Nearest filtering keeps the two greys from blending at the cell edges.
  t->filter = TextureFilter::Nearest;
  return t;
}

}  // namespace

// Ground, a red cube on the left, a blue sphere on the right, a checker quad at the back.
class TestSceneScreenshot : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip in the base SetUp returns from that function alone. Without this check the code below
    // would use a scene that was never created.
    if (IsSkipped()) return;
    SceneObject& cam = scene->CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 2, -3});
    cam.transform().SetEulerAngles({30, 0, 0});
    camera = &cam.AddComponent<Camera>();
    // 0.1 of 255 is 25.5, which the tests expect to read back as 26.
    camera->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    SceneObject& sun = scene->CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    secondLight = &scene->CreateObject("Second");
    secondLight->transform().SetEulerAngles({10, 0, 0});  // shines along +z onto the faces the camera sees
    secondLight->AddComponent<Light>().intensity = 1.5f;
    // Off by default, so the other tests see the sun alone.
    secondLight->SetActive(false);

    ground = Material::Create("Ground", {0.5f, 0.5f, 0.5f, 1});
    red = Material::Create("Red", {1, 0.1f, 0.1f, 1});
    blue = Material::Create("Blue", {0.1f, 0.2f, 1, 1});
    Add(PrimitiveType::Cube, {0, -0.05f, 1}, {6, 0.1f, 6}, ground);
    cube = &Add(PrimitiveType::Cube, {-0.8f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.8f}, red);
    sphere = &Add(PrimitiveType::Sphere, {0.8f, 0.4f, 0.5f}, {0.8f, 0.8f, 0.8f}, blue);
    checker = Material::Create("Checker");
    checker->mainTexture = Checker();
    checker->unlit = true;
    Add(PrimitiveType::Quad, {0, 1.2f, 2.5f}, {1.6f, 1.6f, 1}, checker);
  }

  // The material is shared, not copied for the object: tests recolour or fade objects later
  // through the fixture's own pointers.
  MeshRenderer& Add(PrimitiveType type, Vector3 p, Vector3 s, std::shared_ptr<Material> m) {
    SceneObject& o = scene->CreateObject(PrimitiveMesh::Name(type));
    o.transform().SetPosition(p);
    o.transform().SetLocalScale(s);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = PrimitiveMesh::Get(type);
    r.SetSharedMaterial(std::move(m));
    return r;
  }

  Camera* camera = nullptr;
  SceneObject* secondLight = nullptr;
  MeshRenderer* cube = nullptr;
  MeshRenderer* sphere = nullptr;
  std::shared_ptr<Material> ground, red, blue, checker;
};

TEST_F(TestSceneScreenshot, ShowsEachObjectWhereItStands) {
  PixelBuffer image = Draw();
  ASSERT_EQ(image.width, Width);
  ASSERT_EQ(image.height, Height);
  std::filesystem::create_directories("build/screenshots");
  // The picture is for people to look at; the checks below use the pixels in memory.
  EXPECT_TRUE(WritePng(image, "build/screenshots/render_test_scene.png"));

  // The point is the cube's centre. Its pixel shows whatever surface lies in front of it on the
  // same line of sight, here the cube's own face.
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {-0.8f, 0.4f, 0.5f}), 0)) << "red cube";
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {0.8f, 0.4f, 0.5f}), 2)) << "blue sphere";
  Color32 floor = PixelAt(image, *camera, {0, 0, -0.5f});
  EXPECT_NEAR(floor.r, floor.b, 12) << "grey ground";
  // The limit of 180 lies well above the background's 3 * 26 = 78.
  EXPECT_GT(Brightness(floor), 3 * 60) << "lit ground, not background";
  Color32 sky = image.At(2, 2);
  EXPECT_EQ(sky, Color32(26, 26, 26, 255)) << "background at the top";

  // The checker quad shows both its light and its dark cells.
  Color32 lightCell = PixelAt(image, *camera, {-0.4f, 1.6f, 2.5f});
  // The quad spans x from -0.8 to 0.8 and y from 0.4 to 2, so cells are 0.8 wide and the upper two
  // are centred at x -0.4 and 0.4, y 1.6. Being unlit, they should stay near 3 * 240 = 720 and 3 *
  // 20 = 60.
  Color32 darkCell = PixelAt(image, *camera, {0.4f, 1.6f, 2.5f});
  EXPECT_GT(Brightness(lightCell), 600);
  EXPECT_LT(Brightness(darkCell), 120);
  // Four objects with four different pairs of mesh and material, so nothing can be merged.
  EXPECT_EQ(renderer().stats().meshBatches, 4);
}

TEST_F(TestSceneScreenshot, SharedMaterialChangeRecoloursEveryUser) {
  MeshRenderer& second = Add(PrimitiveType::Cube, {-0.8f, 0.4f, 1.8f}, {0.6f, 0.6f, 0.6f}, red);
  red->color = {0.1f, 1, 0.1f, 1};
  PixelBuffer image = Draw();
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, cube->transform().position()), 1));
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, second.transform().position()), 1));
}

// A host that shows one frame of several runs the others with drawing off: they draw nothing, so
// the last drawn picture stays, and the next drawn frame shows what changed meanwhile.
TEST_F(TestSceneScreenshot, AFrameRunWithDrawingOffDrawsNothing) {
  Draw();
  red->color = {0.1f, 1, 0.1f, 1};
  // The switch is static and would also affect later tests, so it is turned back on before the
  // first check.
  GraphicsContext::SetDrawing(false);
  scene->RunFrame(1.0f / 60.0f);
  GraphicsContext::SetDrawing(true);
  // The first Draw did make draw calls, so zero shows that the skipped frame resets the count.
  EXPECT_EQ(renderer().stats().drawCalls, 0);
  // Reads the window directly, because Draw would run another frame and replace the picture.
  EXPECT_TRUE(Dominant(PixelAt(app->window()->ReadPixels(), *camera, cube->transform().position()), 0))
      << "the red cube of the last drawn frame";
  EXPECT_TRUE(Dominant(PixelAt(Draw(), *camera, cube->transform().position()), 1)) << "green once drawn again";
  EXPECT_GT(renderer().stats().drawCalls, 0);
}

TEST_F(TestSceneScreenshot, SecondLightBrightensTheFrontWhenOn) {
  // The cube's centre is at z 0.5 and half its depth is 0.4, which puts the near face at z 0.1.
  Vector3 front{-0.8f, 0.4f, 0.1f};  // the cube's face towards the camera
  Color32 offPixel = PixelAt(Draw(), *camera, front);
  int off = Brightness(offPixel);
  secondLight->SetActive(true);
  Color32 onPixel = PixelAt(Draw(), *camera, front);
  int on = Brightness(onPixel);
  EXPECT_GT(on, off + 30);
  secondLight->SetActive(false);
  // Exact equality: once the light is off again, nothing of it may linger in the renderer.
  EXPECT_EQ(Brightness(PixelAt(Draw(), *camera, front)), off);
}

TEST_F(TestSceneScreenshot, AlphaFadesAMaterialOut) {
  Color32 before = PixelAt(Draw(), *camera, sphere->transform().position());
  blue->SetAlpha(0);
  Color32 after = PixelAt(Draw(), *camera, sphere->transform().position());
  EXPECT_TRUE(Dominant(before, 2));
  EXPECT_FALSE(Dominant(after, 2)) << "a fully faded sphere shows what is behind it";
}

TEST_F(TestSceneScreenshot, DisabledRendererAndInactiveObjectAreNotDrawn) {
  cube->SetEnabled(false);
  // Two ways of hiding are covered: the cube loses its renderer while its object stays active, the
  // sphere's whole object is switched off.
  sphere->gameObject().SetActive(false);
  PixelBuffer image = Draw();
  EXPECT_FALSE(Dominant(PixelAt(image, *camera, {-0.8f, 0.4f, 0.5f}), 0));
  EXPECT_FALSE(Dominant(PixelAt(image, *camera, {0.8f, 0.4f, 0.5f}), 2));
}

TEST_F(TestSceneScreenshot, SpritesAndParticlesAreDrawnInTheWorld) {
  SceneObject& s = scene->CreateObject("Sprite");
  s.transform().SetPosition({0, 0.5f, 0});
  auto& sprite = s.AddComponent<SpriteRenderer>();
  sprite.size = {0.5f, 0.5f};
  sprite.color = {1, 1, 0, 1};
  SceneObject& p = scene->CreateObject("Particles");
  p.transform().SetPosition({0, 0.3f, -1});
  auto& particles = p.AddComponent<ParticleSystem>();
  particles.rateOverTime = 0;
  // Without speed the particle is still at its system's position after the frame that Draw runs,
  // which is where the cyan pixel is looked up.
  particles.startSpeed = 0;
  particles.startSize = 0.3f;
  particles.startColor = {0, 1, 1, 1};
  particles.texture = Texture::White();
  particles.Emit(1);
  PixelBuffer image = Draw();
  Color32 yellow = PixelAt(image, *camera, {0, 0.5f, 0});
  EXPECT_GT(yellow.r, 200);
  EXPECT_GT(yellow.g, 200);
  EXPECT_LT(yellow.b, 60);
  Color32 cyan = PixelAt(image, *camera, {0, 0.3f, -1});
  EXPECT_LT(cyan.r, 60);
  EXPECT_GT(cyan.g, 200);
  EXPECT_GT(cyan.b, 200);
}

TEST_F(TestSceneScreenshot, DrawCallsDependOnMeshMaterialPairsNotOnObjectCount) {
  // Adds objects and leaves them in the scene, so a second call draws the first call's objects as
  // well. Mesh alternates with i % 2 and material follows i % 3: i = 0 to 3 gives blue sphere, red
  // cube, red sphere and blue cube. Twelve objects thus already contain each pair, and 600 more
  // add none.
  auto countFor = [&](int bits) {
    for (int i = 0; i < bits; ++i)
      Add(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere,
          {static_cast<float>(i % 20) * 0.1f - 1, 0.05f, 0.1f * static_cast<float>(i / 20)}, Vector3::one() * 0.05f,
          i % 3 ? red : blue);
    Draw();
    return renderer().stats().drawCalls;
  };
  int few = countFor(12);
  int many = countFor(600);
  EXPECT_EQ(few, many);
  // Both calls' objects, 12 + 600, plus the fixture's four.
  EXPECT_EQ(renderer().stats().meshInstances, 612 + 4);
}

TEST_F(TestSceneScreenshot, ScreenshotIsWrittenAsPng) {
  scene->RunFrame(1.0f / 60.0f);
  std::filesystem::create_directories("build/screenshots");
  const std::string path = "build/screenshots/render_save_test.png";
  ASSERT_TRUE(app->SaveScreenshot(path));
  // Reading the file back checks its size and content, not merely that saving reported success.
  PixelBuffer read = ReadPng(path);
  EXPECT_EQ(read.width, Width);
  EXPECT_EQ(read.height, Height);
  EXPECT_TRUE(Dominant(PixelAt(read, *camera, {-0.8f, 0.4f, 0.5f}), 0));
}

TEST_F(TestSceneScreenshot, DebugLinesAreDrawnOnlyWhenEnabled) {
  Vector3 from{-2, 0.1f, -0.5f}, to{2, 0.1f, -0.5f};
  Vector3 middle = (from + to) * 0.5f;
  DebugLines::SetEnabled(false);
  DebugLines::Add(from, to, Color::green());
  Color32 off = PixelAt(Draw(), *camera, middle);
  DebugLines::SetEnabled(true);
  // Added again because the first call came while lines were disabled.
  DebugLines::Add(from, to, Color::green());
  PixelBuffer image = Draw();
  // Switched off before the checks, so the static setting doesn't carry over into the next test.
  DebugLines::SetEnabled(false);
  Color32 on = PixelAt(image, *camera, middle);
  EXPECT_FALSE(Dominant(off, 1));
  EXPECT_TRUE(Dominant(on, 1));
  EXPECT_TRUE(DebugLines::lines().empty()) << "the frame's lines are cleared once drawn";
}

TEST_F(TestSceneScreenshot, TexturesAndSpritesShowTheImageUprightAndUnmirrored) {
  // Top left red, top right green, bottom half blue.
  std::vector<uint8_t> px(4 * 4 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Row 0 is the top of the image, and the three colours differ enough to reveal a flip or a
      // mirroring.
      Color32 c = y < 2 ? (x < 2 ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 255)) : Color32(0, 0, 255, 255);
      size_t i = static_cast<size_t>(y * 4 + x) * 4;
      px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    }
  auto image = Texture::FromPixels(4, 4, std::move(px));
  image->filter = TextureFilter::Nearest;
  auto flat = Material::Create("Flat");
  flat->mainTexture = image;
  flat->unlit = true;
  Add(PrimitiveType::Quad, {-0.6f, 0.5f, -0.8f}, {0.8f, 0.8f, 1}, flat);
  SceneObject& s = scene->CreateObject("Sprite");
  s.transform().SetPosition({0.6f, 0.5f, -0.8f});
  auto& sprite = s.AddComponent<SpriteRenderer>();
  sprite.texture = image;
  sprite.size = {0.8f, 0.8f};
  PixelBuffer shot = Draw();
  // The quad is centred at x -0.6 and the sprite at 0.6, both 0.8 wide and showing the same
  // texture. Offsets of 0.2 from the centre land in the middle of a quarter; the bottom half has
  // one colour, so x stays centred there.
  for (float cx : {-0.6f, 0.6f}) {
    EXPECT_TRUE(Dominant(PixelAt(shot, *camera, {cx - 0.2f, 0.7f, -0.8f}), 0)) << cx << " top left";
    EXPECT_TRUE(Dominant(PixelAt(shot, *camera, {cx + 0.2f, 0.7f, -0.8f}), 1)) << cx << " top right";
    EXPECT_TRUE(Dominant(PixelAt(shot, *camera, {cx, 0.3f, -0.8f}), 2)) << cx << " bottom";
  }
}

TEST_F(TestSceneScreenshot, AnotherSceneAliveAtTheSameTimeIsNotDrawn) {
  // A second scene (a loading scene, say) with its own camera and a green wall right in front of
  // this scene's camera.
  Scene other;
  SceneObject& otherCamera = other.CreateObject("OtherCamera");
  otherCamera.AddComponent<Camera>().depth = 10;
  otherCamera.GetComponent<Camera>()->backgroundColor = Color::green();
  SceneObject& wall = other.CreateObject("Wall");
  // One unit ahead of this scene's camera and 5 units wide and high, the wall would hide the red
  // cube if it were drawn.
  wall.transform().SetPosition(camera->transform().position() + camera->transform().forward());
  wall.transform().SetLocalScale({5, 5, 0.1f});
  auto& r = wall.AddComponent<MeshRenderer>();
  r.mesh = PrimitiveMesh::Get(PrimitiveType::Cube);
  r.SetSharedMaterial(Material::Create("Green", Color::green()));
  PixelBuffer image = Draw();
  EXPECT_TRUE(Dominant(PixelAt(image, *camera, {-0.8f, 0.4f, 0.5f}), 0)) << "the red cube, not the other wall";
  EXPECT_EQ(image.At(2, 2), Color32(26, 26, 26, 255)) << "this scene's background, not the other camera's";
  // Still the four pairs of the fixture, so the wall wasn't submitted either.
  EXPECT_EQ(renderer().stats().meshBatches, 4);
}
