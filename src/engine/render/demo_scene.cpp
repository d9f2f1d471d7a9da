/*
 * Fills a scene with a fixed set of objects that exercises cameras, lights, lit and unlit
 * materials, primitive meshes, a sprite and particles. Shapes go through AddShape, which creates
 * the object, places it and attaches its renderer; the other objects are put together in place.
 * Textures are computed in memory by Checker, so no image files are named here.
 */
#include "engine/render/demo_scene.hpp"

#include <array>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Builds a square RGBA texture of cells * cellSize pixels a side: 4 cells of 8 pixels give 32 x 32
// pixels and 4096 bytes. `cellSize` must not be zero, as it is a divisor.
std::shared_ptr<Texture> Checker(int cells, int cellSize, Color32 a, Color32 b) {
  int size = cells * cellSize;
  std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Integer division finds the cell, and the parity of column plus row picks the colour: pixel
      // (0, 0) has sum 0 and gets `b`, pixel (8, 0) with 8-pixel cells has sum 1 and gets `a`.
      Color32 c = ((x / cellSize + y / cellSize) % 2) ? a : b;
      size_t i = static_cast<size_t>(y * size + x) * 4;
      px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    }
  auto t = Texture::FromPixels(size, size, std::move(px));
  // Nearest filtering keeps the cell edges sharp when the small texture is enlarged.
  t->filter = TextureFilter::Nearest;
  return t;
}

MeshRenderer& AddShape(Scene& scene, const char* name, PrimitiveType type, Vector3 position, Vector3 scale,
                       std::shared_ptr<Material> material) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = PrimitiveMesh::Get(type);
  r.SetSharedMaterial(std::move(material));
  return r;
}

}  // namespace

void BuildRenderDemoScene(Scene& scene) {
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  // Camera::MainOf looks for this tag; without it the first enabled camera would be taken.
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0, 3.2f, -3.5f});
  cameraObject.transform().SetEulerAngles({38, 0, 0});
  cameraObject.AddComponent<Camera>().fieldOfView = 60;

  SceneObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>().intensity = 0.7f;
  SceneObject& fill = scene.CreateObject("Second Light");
  fill.transform().SetPosition({-1.5f, 1.5f, 1});
  Light& fillLight = fill.AddComponent<Light>();
  fillLight.type = LightType::Point;
  fillLight.color = {1.0f, 0.85f, 0.6f, 1};
  fillLight.range = 4;
  fillLight.intensity = 0.6f;

  auto ground = Material::Create("Ground", {0.7f, 0.72f, 0.78f, 1});
  // For a cube of unit size, a thickness of 0.1 centred at -0.05 puts the upper face at y = 0.
  AddShape(scene, "Ground", PrimitiveType::Cube, {0, -0.05f, 2}, {4, 0.1f, 8}, ground);

  const std::array<Color, 6> colors{Color{0.95f, 0.3f, 0.35f, 1}, Color{0.25f, 0.6f, 0.95f, 1},
                                    Color{1.0f, 0.8f, 0.2f, 1},   Color{0.35f, 0.85f, 0.45f, 1},
                                    Color{0.7f, 0.4f, 0.95f, 1},  Color{1.0f, 0.55f, 0.2f, 1}};
  std::array<std::shared_ptr<Material>, 6> bits;
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = Material::Create("Bit" + std::to_string(i), colors[i]);
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 5; ++col) {
      // Columns 0 to 4 run from x = -1.2 to 1.2 and rows 0 to 5 from z = 0.8 to 3.8, in steps of
      // 0.6.
      Vector3 p{-1.2f + 0.6f * static_cast<float>(col), 0.15f, 0.8f + 0.6f * static_cast<float>(row)};
      bool cube = (row + col) % 2 == 0;
      // The 30 shapes share six materials. Row 5, column 4 has the sum 9 and takes material 3.
      // Since six is even, cubes only use materials 0, 2 and 4 and spheres 1, 3 and 5.
      AddShape(scene, cube ? "Cube" : "Sphere", cube ? PrimitiveType::Cube : PrimitiveType::Sphere, p,
               Vector3::one() * 0.3f, bits[static_cast<size_t>(row + col) % bits.size()]);
    }

  auto crown = Material::Create("GemCrown", {0.3f, 0.95f, 0.95f, 1});
  auto pavilion = Material::Create("GemPavilion", {0.1f, 0.6f, 0.8f, 1});
  MeshRenderer& gem = AddShape(scene, "Gem", PrimitiveType::Gem, {0, 0.45f, 0.2f}, Vector3::one() * 0.45f, crown);
  gem.sharedMaterials.push_back(pavilion);

  auto quad = Material::Create("Checker");
  quad->mainTexture = Checker(4, 8, {40, 40, 60, 255}, {250, 250, 250, 255});
  quad->unlit = true;
  MeshRenderer& board = AddShape(scene, "Board", PrimitiveType::Quad, {1.3f, 0.6f, 1.2f}, Vector3::one() * 0.8f, quad);
  board.transform().SetEulerAngles({0, 20, 0});

  SceneObject& spriteObject = scene.CreateObject("Sprite");
  spriteObject.transform().SetPosition({-1.3f, 0.6f, 1.2f});
  auto& sprite = spriteObject.AddComponent<SpriteRenderer>();
  sprite.texture = Checker(2, 8, {255, 120, 160, 255}, {255, 255, 255, 255});
  sprite.size = {0.6f, 0.6f};
  sprite.color = {1, 1, 1, 0.85f};

  SceneObject& fountain = scene.CreateObject("Fountain");
  fountain.transform().SetPosition({0, 0.1f, 4.5f});
  // Pitching by -90 degrees turns the object's +z axis straight up.
  fountain.transform().SetEulerAngles({-90, 0, 0});
  auto& particles = fountain.AddComponent<ParticleSystem>();
  particles.rateOverTime = 40;
  particles.startSpeed = {1.5f, 2.2f};
  particles.startSize = {0.08f, 0.14f};
  particles.startLifetime = {0.8f, 1.2f};
  particles.gravityModifier = 0.25f;
  particles.simulationSpace = SimulationSpace::World;
  // The last key has alpha 0, so particles fade out by the end of their life instead of vanishing
  // abruptly.
  particles.colorOverLifetime.keys = {{0, {1, 1, 0.6f, 1}}, {1, {1, 0.3f, 0.2f, 0}}};
}

}  // namespace engine
