// Building the user interface's triangles each frame: a screen like the won screen, with
// images, filled bars, rich-text labels and a grid, redrawn with nothing changed (the
// steady state) and with every label's text changing each frame (a running counter).
// "allocs/frame" counts heap allocations per frame; a steady screen should make none. The
// renderer's own frame entry point is measured too, drawing into an offscreen GL context.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/application.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "support/alloc_counter.hpp"

namespace {

using namespace engine;

struct Screen {
  Scene scene;
  Canvas* canvas = nullptr;
  std::vector<TextLabel*> labels;

  Screen() {
    SceneObject& root = scene.CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    auto add = [&](const std::string& name, Vector2 at, Vector2 size, Transform* parent) -> SceneObject& {
      SceneObject& o = scene.CreateObject(name, parent ? parent : &root.transform());
      auto& rt = o.AddComponent<RectTransform>();
      rt.sizeDelta = size;
      rt.SetAnchoredPosition(at);
      return o;
    };
    add("Backdrop", {0, 0}, {1080, 1920}, nullptr).AddComponent<Image>();
    SceneObject& grid = add("Grid", {0, -200}, {1000, 1200}, nullptr);
    grid.AddComponent<GridLayoutGroup>().cellSize = {300, 360};
    for (int i = 0; i < 12; ++i) {
      SceneObject& cell = add("Cell" + std::to_string(i), {0, 0}, {300, 360}, &grid.transform());
      cell.AddComponent<Image>();
      auto& fill = add("Fill", {0, -100}, {200, 40}, &cell.transform()).AddComponent<Image>();
      fill.type = Image::Type::Filled;
      fill.fillMethod = i % 2 ? Image::FillMethod::Radial360 : Image::FillMethod::Horizontal;
      fill.SetFillAmount(0.3f + 0.05f * static_cast<float>(i));
      auto& label = add("Caption", {0, 60}, {280, 120}, &cell.transform()).AddComponent<TextLabel>();
      label.text = "<size=125%><sprite name=\"gem_pink\" tint=FFFFFF>" + std::to_string(100 * i);
      label.fontSize = 40;
      labels.push_back(&label);
    }
    auto& title = add("Title", {0, 800}, {1000, 200}, nullptr).AddComponent<TextLabel>();
    title.text = "Level 12 passed!\nTap to Continue";
    labels.push_back(&title);
  }
};

// One frame of the user interface's work: lay the canvas out and build its triangles.
void BuildFrame(Screen& screen, UiMesh& mesh, std::vector<Graphic*>& scratch) {
  mesh.Clear();
  screen.canvas->UpdateLayout();
  UiRenderer::BuildMesh(*screen.canvas, mesh, scratch);
}

// Heap allocations made since `before` was counted, per frame.
double AllocationsPerFrame(uint64_t before, int64_t frames) {
  return static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames);
}

void BM_UiMeshSteady(benchmark::State& state) {
  Screen screen;
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  for (int i = 0; i < 3; ++i) {  // warm up: layouts, glyphs, buffer capacity
    BuildFrame(screen, mesh, scratch);
  }
  uint64_t before = bench_support::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    BuildFrame(screen, mesh, scratch);
    benchmark::DoNotOptimize(mesh.vertices().data());
    ++frames;
  }
  state.counters["allocs/frame"] = AllocationsPerFrame(before, frames);
  state.counters["vertices"] = static_cast<double>(mesh.vertices().size());
}
BENCHMARK(BM_UiMeshSteady);

void BM_UiMeshChangingText(benchmark::State& state) {
  Screen screen;
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  int counter = 0;
  uint64_t before = bench_support::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    ++counter;
    for (TextLabel* label : screen.labels) label->text = "<sprite=0>" + std::to_string(counter);
    BuildFrame(screen, mesh, scratch);
    benchmark::DoNotOptimize(mesh.vertices().data());
    ++frames;
  }
  state.counters["allocs/frame"] = AllocationsPerFrame(before, frames);
}
BENCHMARK(BM_UiMeshChangingText);

// The UI renderer's whole frame (layout, triangles, upload and draw calls) through OnRender.
void BM_UiRendererFrameSteady(benchmark::State& state) {
  ApplicationSettings settings;
  settings.mode = RunMode::Offscreen;
  settings.window.width = 540;
  settings.window.height = 960;
  Application app(settings);
  if (!app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  Screen screen;
  UiRenderer renderer;
  for (int i = 0; i < 3; ++i) {  // warm up: GL objects, glyphs, buffers, the driver's shaders
    renderer.OnRender(screen.scene);
    app.window()->Present();
  }
  // Only the renderer's own work is counted: a software GL driver compiles shaders with the same
  // allocator when it first meets a state.
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = bench_support::AllocationCount();
    renderer.OnRender(screen.scene);
    allocations += bench_support::AllocationCount() - before;
    state.PauseTiming();
    app.window()->Present();
    state.ResumeTiming();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRendererFrameSteady)->Unit(benchmark::kMicrosecond);

}  // namespace
