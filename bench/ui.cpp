// Building the user interface's triangles each frame: a screen like the won screen, with
// images, filled bars, rich-text labels and a grid, redrawn with nothing changed (the
// steady state) and with every label's text changing each frame (a running counter).
// "allocs_per_frame" counts heap allocations per frame; a steady screen must make none. The
// renderer's own frame entry point is measured too, drawing into an offscreen GL context.
// The whole UI frame with a finger moving (event system, a steering controller's queries and
// the renderer) runs beside 200 non-UI objects and beside 2,000 or 8,000: its time must not grow
// with them (the ratio, within the noise of a shared machine), and it must allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/platform/application.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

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
  bench_support::AtMost(state, "allocs_per_frame", AllocationsPerFrame(before, frames), 0);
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
  state.counters["allocs_per_frame"] = AllocationsPerFrame(before, frames);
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
  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations()), 0);
}
BENCHMARK(BM_UiRendererFrameSteady)->Unit(benchmark::kMicrosecond);

// The won screen plus the heads-up display of play (a tagged top bar with the gem counter and
// the level bar, a pause button) on its own canvas, beside `bits` non-UI objects standing in
// for a level's bits (a renderer each, all roots, made after the canvases as a level's are).
struct UiBesideBits {
  Screen screen;
  EventSystem events{screen.scene};
  UiRenderer renderer;
  std::vector<RaycastResult> hits;

  explicit UiBesideBits(int bits) {
    Scene& scene = screen.scene;
    SceneObject& hudRoot = scene.CreateObject("Hud");
    hudRoot.AddComponent<Canvas>();
    SceneObject& bar = scene.CreateObject("TopBar", &hudRoot.transform());
    bar.tag = "UiPrevent";
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.sizeDelta = {0, 200};
    barRect.SetAnchoredPosition({0, -100});
    bar.AddComponent<Image>();
    SceneObject& gems = scene.CreateObject("Gems", &bar.transform());
    gems.AddComponent<RectTransform>().sizeDelta = {400, 120};
    gems.AddComponent<TextLabel>().text = "<sprite name=\"gem_pink\" tint=1>125";
    SceneObject& progress = scene.CreateObject("Progress", &bar.transform());
    progress.AddComponent<RectTransform>().sizeDelta = {600, 30};
    auto& fill = progress.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.SetFillAmount(0.4f);
    SceneObject& pause = scene.CreateObject("Pause", &hudRoot.transform());
    pause.AddComponent<RectTransform>().sizeDelta = {160, 160};
    pause.AddComponent<Image>();
    pause.AddComponent<Button>();
    for (int i = 0; i < bits; ++i) scene.CreateObject("Bit").AddComponent<MeshRenderer>();
  }

  // The UI's part of a frame: pointer events, what a steering controller asks, the renderer.
  void Frame(Vector2 finger) {
    events.OnFrameBegin(screen.scene);
    benchmark::DoNotOptimize(events.IsPointerOverGameObject(0));
    benchmark::DoNotOptimize(events.IsOverElementWithTag(finger, "UiPrevent"));
    events.RaycastAll(finger, hits);
    renderer.OnRender(screen.scene);
  }
};

// A finger sweeping up and down the screen, crossing the screen's cells, the bar and open track.
Vector2 FingerAt(int64_t frame, Vector2 screen) {
  float t = static_cast<float>(frame % 60) / 59.0f;
  return {screen.x * (0.2f + 0.6f * t), screen.y * (0.05f + 0.9f * t)};
}

using Clock = std::chrono::steady_clock;

// Time beside many objects over time beside 200; "not growing", with room for timer noise.
constexpr double RatioLimit = 1.10;

// The input state that every UI's frame reads: one finger, down on the first frame and moving after.
struct Finger {
  std::vector<InputEvent> events;
  uint64_t allocations = 0;  // the input layer's own, apart from the UI's

  Finger() { events.reserve(4); }
  void Feed(Vector2 at, bool first) {
    events.clear();
    events.push_back(InputEvent::Touch(first ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchMove, 0, at));
    uint64_t before = bench_support::AllocationCount();
    Input::ProcessFrame(events);
    allocations += bench_support::AllocationCount() - before;
  }
};

// One UI's frames: the time and the allocations of its UI work.
struct FrameTally {
  double seconds = 0;
  uint64_t allocations = 0;

  double Run(UiBesideBits& ui, Vector2 finger) {
    uint64_t before = bench_support::AllocationCount();
    Clock::time_point start = Clock::now();
    ui.Frame(finger);
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    allocations += bench_support::AllocationCount() - before;
    seconds += elapsed;
    return elapsed;
  }
};

// The UI frame beside 200 objects and beside `state.range(0)`, in turns on the same finger path,
// so that the load of a shared machine weighs on both alike. With `graphics`, in an offscreen GL
// context (the renderer builds and draws the triangles); without, headless (the renderer lays
// the canvases out only). The time beside many objects over the time beside 200 is the target.
void UiFrameBesideBits(benchmark::State& state, bool graphics) {
  Input::Reset();
  ApplicationSettings settings;
  settings.mode = graphics ? RunMode::Offscreen : RunMode::Headless;
  settings.window.width = 540;
  settings.window.height = 960;
  Application app(settings);
  if (graphics && !app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  UiBesideBits few(200), many(static_cast<int>(state.range(0)));
  Finger finger;
  Vector2 screen{540, 960};
  int64_t frame = 0;
  auto present = [&] {
    if (graphics) app.window()->Present();
  };
  for (; frame < 120; ++frame) {  // warm up: one full sweep and more
    Vector2 at = FingerAt(frame, screen);
    finger.Feed(at, frame == 0);
    for (UiBesideBits* ui : {&few, &many}) {
      ui->Frame(at);
      present();
    }
  }
  finger.allocations = 0;
  FrameTally fewTally, manyTally;
  // Per turn, beside many over beside 200: their median shrugs off the turns a busy machine
  // preempted, which a ratio of summed times does not.
  std::vector<double> ratios;
  for (auto _ : state) {
    Vector2 at = FingerAt(frame++, screen);
    finger.Feed(at, false);
    double fewSeconds = fewTally.Run(few, at);
    present();
    double manySeconds = manyTally.Run(many, at);
    present();
    if (fewSeconds > 0) ratios.push_back(manySeconds / fewSeconds);
    state.SetIterationTime(fewSeconds + manySeconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["us_200"] = fewTally.seconds / n * 1e6;
  state.counters["us_beside"] = manyTally.seconds / n * 1e6;
  auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
  std::nth_element(ratios.begin(), middle, ratios.end());
  bench_support::AtMost(state, "ratio_vs_200", ratios.empty() ? 0 : *middle, RatioLimit);
  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(fewTally.allocations + manyTally.allocations) / (2 * n), 0);
  // The input layer's own, for the frame's touch event: not the UI's work, shown apart.
  state.counters["input_allocs_per_frame"] = static_cast<double>(finger.allocations) / n;
  state.counters["objects"] = static_cast<double>(many.screen.scene.objectCount());
  Input::Reset();
}

void BM_UiFrameBesideBitsHeadless(benchmark::State& state) { UiFrameBesideBits(state, false); }
BENCHMARK(BM_UiFrameBesideBitsHeadless)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UiFrameBesideBitsDrawn(benchmark::State& state) { UiFrameBesideBits(state, true); }
BENCHMARK(BM_UiFrameBesideBitsDrawn)->Arg(2000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
