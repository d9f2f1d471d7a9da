/*
 * Checks how RenderBatcher groups a scene's mesh renderers into draw batches. The tests add
 * renderers to the fixture's scene, call Build, then read two linked results: batches(), and
 * instanceMatrices(), in which a batch owns the run of instanceCount matrices starting at
 * firstInstance. Build is handed the renderer list that SceneRenderables holds at that moment, so
 * a change to the scene shows up in the batches at the next Build.
 */
#include "engine/render/render_batcher.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

class RenderBatcherTest : public testing_support::SceneTest {
 protected:
  MeshRenderer& Add(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials, Vector3 p = {}) {
    SceneObject& o = scene.CreateObject("Bit");
    o.transform().SetPosition(p);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = std::move(materials);
    return r;
  }
  // The view point sits at z = -10 looking along +z, so an object's depth is its z plus 10. The
  // transparency order tested below rests on this. The default mask has all 32 layer bits set.
  void Build(uint32_t mask = 0xffffffffu) {
    batcher.Build(SceneRenderables::Of(scene).meshRenderers(), mask, {0, 0, -10}, {0, 0, 1});
  }

  RenderBatcher batcher;
  std::shared_ptr<Mesh> cube = PrimitiveMesh::Get(PrimitiveType::Cube);
  std::shared_ptr<Mesh> sphere = PrimitiveMesh::Get(PrimitiveType::Sphere);
  std::shared_ptr<Material> red = Material::Create("Red", Color::red());
  std::shared_ptr<Material> blue = Material::Create("Blue", Color::blue());
};

}  // namespace

TEST_F(RenderBatcherTest, OneBatchPerMeshAndMaterialWhateverTheCount) {
  struct Case {
    int count;
  };
  for (Case c : {Case{1}, Case{10}, Case{1000}}) {
    scene.DestroyImmediateAll();
    for (int i = 0; i < c.count; ++i) Add(i % 2 ? cube : sphere, {i % 3 ? red : blue});
    Build();
    // Mesh follows i % 2 and material i % 3, so i = 0 to 3 gives sphere/blue, cube/red, sphere/red
    // and cube/blue. Four objects already cover all four pairs, and more objects add none.
    size_t expected = c.count == 1 ? 1 : 4;
    EXPECT_EQ(batcher.batches().size(), expected) << c.count << " bits";
    EXPECT_EQ(batcher.instanceMatrices().size(), static_cast<size_t>(c.count));
  }
}

TEST_F(RenderBatcherTest, EachBatchHoldsExactlyItsRenderersMatrices) {
  Add(cube, {red}, {1, 0, 0});
  Add(sphere, {red}, {2, 0, 0});
  Add(cube, {red}, {3, 0, 0});
  Build();
  ASSERT_EQ(batcher.batches().size(), 2u);
  for (const DrawBatch& b : batcher.batches()) {
    std::vector<float> xs;
    for (uint32_t i = 0; i < b.instanceCount; ++i)
      xs.push_back(batcher.instanceMatrices()[b.firstInstance + i].GetPosition().x);
    if (b.mesh == cube.get())
      EXPECT_EQ(xs, (std::vector<float>{1, 3}));
    else
      EXPECT_EQ(xs, (std::vector<float>{2}));
  }
}

TEST_F(RenderBatcherTest, MaterialSlotsDrawTheirSubmeshes) {
  auto gem = PrimitiveMesh::Get(PrimitiveType::Gem);
  ASSERT_EQ(gem->subMeshCount(), 2);
  Add(gem, {red, blue});
  Add(cube, {red, blue});  // one submesh: the second slot draws it again
  Build();
  ASSERT_EQ(batcher.batches().size(), 4u);
  // Adding 1 makes submesh 0 count as well: submeshes 0 and 1 drawn once each give 1 + 2 = 3,
  // while submesh 0 drawn twice would give 2.
  int gemSubs = 0;
  for (const DrawBatch& b : batcher.batches())
    if (b.mesh == gem.get())
      gemSubs += b.subMesh + 1;
    else
      EXPECT_EQ(b.subMesh, 0);
  EXPECT_EQ(gemSubs, 1 + 2);
}

TEST_F(RenderBatcherTest, TransparentBatchesComeAfterOpaqueOnesFarthestFirst) {
  auto nearGlass = Material::Create("Near", {1, 1, 1, 0.5f});
  auto farGlass = Material::Create("Far", {1, 1, 1, 0.5f});
  // Depths are 11, 15 and 30 in the order added, so neither insertion order nor plain depth order
  // would pass: red must come first from the middle.
  Add(cube, {nearGlass}, {0, 0, 1});
  Add(cube, {red}, {0, 0, 5});
  Add(cube, {farGlass}, {0, 0, 20});
  Build();
  ASSERT_EQ(batcher.batches().size(), 3u);
  EXPECT_EQ(batcher.batches()[0].material, red.get());
  EXPECT_EQ(batcher.batches()[1].material, farGlass.get());
  EXPECT_EQ(batcher.batches()[2].material, nearGlass.get());
}

TEST_F(RenderBatcherTest, SkipsRenderersWithoutMeshMaterialOrVisibleLayer) {
  Add(nullptr, {red});
  Add(cube, {});
  Add(cube, {nullptr});
  MeshRenderer& hidden = Add(cube, {blue});
  hidden.gameObject().SetLayer(9);
  Add(sphere, {red});
  // Layer 9 is the one bit cleared here, so the blue cube drops out although it has both mesh and
  // material.
  Build(~(1u << 9));
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.batches()[0].mesh, sphere.get());
}

TEST_F(RenderBatcherTest, DisabledAndDestroyedRenderersLeaveTheList) {
  MeshRenderer& a = Add(cube, {red});
  MeshRenderer& b = Add(cube, {red});
  Add(cube, {red});
  a.SetEnabled(false);
  scene.Destroy(b.gameObject());
  // No frame runs between the two changes and this call, so both must take effect at once, leaving
  // one instance of three.
  Build();
  ASSERT_EQ(batcher.batches().size(), 1u);
  EXPECT_EQ(batcher.batches()[0].instanceCount, 1u);
}
