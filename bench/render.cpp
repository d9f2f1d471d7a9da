// Submitting a frame of bits: CPU time and draw calls against the number of bits. The bits use
// six shared materials on two meshes, so the draw calls should stay at 12 however many there are.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_batcher.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "support/alloc_counter.hpp"

using namespace engine;

namespace {

void BuildBits(Scene& scene, int count) {
  SceneObject& cam = scene.CreateObject("Camera");
  cam.transform().SetPosition({0, 3, -4});
  cam.transform().SetEulerAngles({35, 0, 0});
  cam.AddComponent<Camera>();
  scene.CreateObject("Sun").AddComponent<Light>();
  std::array<std::shared_ptr<Material>, 6> materials;
  for (size_t i = 0; i < materials.size(); ++i)
    materials[i] =
        Material::Create("Bit" + std::to_string(i), Color(0.2f + 0.1f * static_cast<float>(i), 0.5f, 0.8f, 1));
  auto cube = PrimitiveMesh::Get(PrimitiveType::Cube);
  auto sphere = PrimitiveMesh::Get(PrimitiveType::Sphere);
  for (int i = 0; i < count; ++i) {
    SceneObject& o = scene.CreateObject("Bit");
    o.transform().SetPosition({static_cast<float>(i % 40) * 0.1f - 2, 0.05f, static_cast<float>(i / 40) * 0.1f});
    o.transform().SetLocalScale(Vector3::one() * 0.08f);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = i % 2 ? cube : sphere;
    r.SetSharedMaterial(materials[static_cast<size_t>(i / 2) % materials.size()]);
  }
}

// Grouping the frame's renderers into instanced batches, no GL.
void BM_BatchFrame(benchmark::State& state) {
  Scene scene;
  BuildBits(scene, static_cast<int>(state.range(0)));
  RenderBatcher batcher;
  batcher.Build(SceneRenderables::Of(scene).meshRenderers(), 0xffffffffu, {}, {0, 0, 1});  // warm the buffers
  uint64_t allocations = bench_support::AllocationCount();
  for (auto _ : state) {
    batcher.Build(SceneRenderables::Of(scene).meshRenderers(), 0xffffffffu, {}, {0, 0, 1});
    benchmark::DoNotOptimize(batcher.batches().data());
  }
  state.counters["batches"] = static_cast<double>(batcher.batches().size());
  state.counters["allocs/frame"] =
      static_cast<double>(bench_support::AllocationCount() - allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchFrame)->Arg(250)->Arg(1000)->Arg(4000);

// The renderer's whole frame into an offscreen context: time of the GL calls and the draw
// calls made. Each frame is read back outside the timing, so the next one does not wait for
// it; with a software driver (llvmpipe) vertex shading still runs inside the draw calls.
void BM_SubmitFrame(benchmark::State& state) {
  ApplicationSettings settings;
  settings.mode = RunMode::Offscreen;
  settings.window.width = 270;
  settings.window.height = 480;
  Application app(settings);
  if (!app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  Scene scene;
  BuildBits(scene, static_cast<int>(state.range(0)));
  SceneRenderer renderer;
  renderer.OnRender(scene);
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = bench_support::AllocationCount();
    renderer.OnRender(scene);
    allocations += bench_support::AllocationCount() - before;
    state.PauseTiming();
    // Reading the frame back waits until the driver has drawn it, outside the timing.
    benchmark::DoNotOptimize(app.window()->ReadPixels().pixels.data());
    app.window()->Present();
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["instances"] = renderer.stats().meshInstances;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubmitFrame)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
