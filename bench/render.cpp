// Drawing a frame of bits: CPU time, draw calls and heap allocations against the number of bits.
// The bits use six shared materials on two meshes and rest on a track, all in view, lit by a sun
// that casts shadows; the draw calls should stay the same however many bits there are (one per
// mesh + material pair in the colour pass, and again in the shadow pass).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "engine/platform/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_batcher.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

using namespace engine;

namespace {

constexpr int Columns = 40;
constexpr float Spacing = 0.1f;

// A camera over a track holding `count` bits in rows of 40, all of them in view.
void BuildBits(Scene& scene, int count, bool shadows) {
  const float length = static_cast<float>((count + Columns - 1) / Columns) * Spacing;
  SceneObject& cam = scene.CreateObject("Camera");
  cam.transform().SetPosition({0, 2.5f + length * 1.1f, -1.5f - length * 0.3f});
  cam.transform().SetEulerAngles({60, 0, 0});
  cam.AddComponent<Camera>();
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({55, -25, 0});
  Light& light = sun.AddComponent<Light>();
  light.shadows = shadows;
  light.shadowDistance = 4 + length * 2;

  SceneObject& track = scene.CreateObject("Track");
  track.transform().SetPosition({0, -0.05f, length * 0.5f});
  track.transform().SetLocalScale({Columns * Spacing + 0.4f, 0.1f, length + 0.4f});
  auto& trackRenderer = track.AddComponent<MeshRenderer>();
  trackRenderer.mesh = PrimitiveMesh::Get(PrimitiveType::Cube);
  trackRenderer.SetSharedMaterial(Material::Create("Track", {0.7f, 0.72f, 0.8f, 1}));

  std::array<std::shared_ptr<Material>, 6> materials;
  for (size_t i = 0; i < materials.size(); ++i)
    materials[i] =
        Material::Create("Bit" + std::to_string(i), Color(0.2f + 0.1f * static_cast<float>(i), 0.5f, 0.8f, 1));
  auto cube = PrimitiveMesh::Get(PrimitiveType::Cube);
  auto sphere = PrimitiveMesh::Get(PrimitiveType::Sphere);
  for (int i = 0; i < count; ++i) {
    SceneObject& o = scene.CreateObject("Bit");
    o.transform().SetPosition({(static_cast<float>(i % Columns) - Columns / 2) * Spacing + Spacing * 0.5f, 0.04f,
                               static_cast<float>(i / Columns) * Spacing});
    o.transform().SetLocalScale(Vector3::one() * 0.08f);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = i % 2 ? cube : sphere;
    r.SetSharedMaterial(materials[static_cast<size_t>(i / 2) % materials.size()]);
  }
}

constexpr int FewestBits = 200;

// Draw calls of the renderer's last frame, both passes.
double TotalDrawCalls(const SceneRenderer& renderer) { return static_cast<double>(renderer.stats().drawCalls); }

ApplicationSettings Offscreen() {
  ApplicationSettings settings;
  settings.mode = RunMode::Offscreen;
  settings.window.width = 270;
  settings.window.height = 480;
  return settings;
}

// Grouping the frame's renderers into instanced batches, no GL.
void BM_BatchFrame(benchmark::State& state) {
  Scene scene;
  BuildBits(scene, static_cast<int>(state.range(0)), false);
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
BENCHMARK(BM_BatchFrame)->Arg(200)->Arg(1000)->Arg(2000);

// The scene renderer's whole frame into an offscreen context, shadow pass included when the
// second argument is 1: time of the GL calls, draw calls and allocations. Each frame is read back
// outside the timing, so the next one does not wait for it; with a software driver (llvmpipe)
// vertex shading still runs inside the draw calls. With shadows, the draw calls of both passes
// may not exceed those of the fewest bits.
void BM_SubmitFrame(benchmark::State& state) {
  Application app(Offscreen());
  if (!app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  const bool shadows = state.range(1) != 0;
  Scene scene;
  BuildBits(scene, static_cast<int>(state.range(0)), shadows);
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
  state.counters["shadowDrawCalls"] = renderer.stats().shadowDrawCalls;
  state.counters["instances"] = renderer.stats().meshInstances;
  state.SetItemsProcessed(state.iterations() * state.range(0));
  if (shadows) {
    // The same frame with the fewest bits, drawn here so that the comparison holds in one run.
    Scene fewest;
    BuildBits(fewest, FewestBits, true);
    SceneRenderer fewestRenderer;
    fewestRenderer.OnRender(fewest);
    bench_support::AtMost(state, "draw_calls", TotalDrawCalls(renderer), TotalDrawCalls(fewestRenderer));
  }
}
BENCHMARK(BM_SubmitFrame)
    ->ArgNames({"bits", "shadows"})
    ->ArgsProduct({{FewestBits, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A whole engine frame as the game runs it: the scene loop with the window's systems, the 3D
// renderer with shadows and a heads-up display, then the frame shown. Allocations per steady frame.
void BM_RenderedSceneFrame(benchmark::State& state) {
  Application app(Offscreen());
  if (!app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  Scene scene;
  AttachEngineSystems(scene, app);
  BuildBits(scene, static_cast<int>(state.range(0)), true);
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& bar = scene.CreateObject("Bar", &canvas.transform());
  bar.AddComponent<RectTransform>().sizeDelta = {800, 40};
  bar.AddComponent<Image>().color = Color(0.2f, 0.8f, 0.4f, 1);
  SceneObject& title = scene.CreateObject("Title", &canvas.transform());
  title.AddComponent<RectTransform>().sizeDelta = {900, 200};
  title.AddComponent<TextLabel>().text = "Level 12";
  for (int i = 0; i < 3; ++i) app.RunOneFrame(scene);  // warm up: GL objects, glyphs, buffers
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = bench_support::AllocationCount();
    app.RunOneFrame(scene);
    allocations += bench_support::AllocationCount() - before;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["drawCalls"] = scene.GetSystem<SceneRenderer>()->stats().drawCalls;
}
BENCHMARK(BM_RenderedSceneFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
