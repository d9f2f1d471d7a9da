// A frame of a typical form screen: a dimmed backdrop, a sliced panel with a title and a body
// label, two sliced buttons with captions, and a text field being edited with its caret
// blinking. The frame runs through the scene's loop (input, pointer events, the field's update)
// and then builds the canvas's triangles, as the renderer does. "allocs_per_frame" counts heap
// allocations per frame: a steady screen, blinking caret and all, must make none.
// "draw_calls" is the number of draws the canvas's triangles make (one per run of one texture).
// The typing run types and deletes a character every frame; its allocations are reported,
// not promised. The renderer's frame is measured too, drawing into an offscreen GL context.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_library.hpp"
#include "engine/ui/text_input_field.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_mesh.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

using namespace engine;

constexpr float FrameSeconds = 1.0f / 60.0f;

struct FormScreen {
  ScriptedInputSource input;
  Scene scene;
  Canvas* canvas = nullptr;
  TextInputField* field = nullptr;

  FormScreen() {
    Input::Reset();
    TextInputPlatform::Install(nullptr);
    SpriteLibrary::Instance().EnsureLoaded();
    scene.AddSystem<InputSystem>(input);
    scene.AddSystem<EventSystem>(scene);
    SceneObject& root = scene.CreateObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    auto add = [&](const std::string& name, Vector2 at, Vector2 size, Transform* parent) -> SceneObject& {
      SceneObject& o = scene.CreateObject(name, parent ? parent : &root.transform());
      auto& rt = o.AddComponent<RectTransform>();
      rt.sizeDelta = size;
      rt.SetAnchoredPosition(at);
      return o;
    };
    auto sliced = [](SceneObject& o, const char* sprite) -> Image& {
      auto& img = o.AddComponent<Image>();
      img.sprite = SpriteLibrary::Instance().Find(sprite);
      img.type = Image::Type::Sliced;
      return img;
    };
    auto label = [](SceneObject& o, const char* text, float size) -> TextLabel& {
      auto& l = o.AddComponent<TextLabel>();
      l.text = text;
      l.fontSize = size;
      return l;
    };
    add("Dim", {0, 0}, {1080, 1920}, nullptr).AddComponent<Image>().color = {0, 0, 0, 0.6f};
    SceneObject& panel = add("Panel", {0, 0}, {900, 1100}, nullptr);
    sliced(panel, "panel_rounded");
    label(add("Title", {0, 420}, {800, 120}, &panel.transform()), "Tell us more", 64);
    label(add("Body", {0, 260}, {800, 200}, &panel.transform()),
          "What should we make better? Your comment goes to our team.", 40);
    SceneObject& fieldObject = add("Comment", {0, 0}, {800, 260}, &panel.transform());
    sliced(fieldObject, "panel_rounded").color = {0.93f, 0.93f, 0.96f, 1};
    field = &fieldObject.AddComponent<TextInputField>();
    field->textLabel = &label(add("Text", {0, 0}, {760, 220}, &fieldObject.transform()), "", 40);
    field->placeholder = &label(add("Placeholder", {0, 0}, {760, 220}, &fieldObject.transform()), "Comment", 40);
    field->multiLine = true;
    field->characterLimit = 500;
    for (int i = 0; i < 2; ++i) {
      SceneObject& button = add(i ? "Send" : "Close", {i ? 200.0f : -200.0f, -400}, {320, 140}, &panel.transform());
      sliced(button, "button_rounded");
      button.AddComponent<Button>();
      label(add("Caption", {0, 0}, {300, 120}, &button.transform()), i ? "SEND" : "CLOSE", 48);
    }
    field->SetText("The third level is too hard\nfor me");
    field->ActivateInputField();
  }
  ~FormScreen() { Input::Reset(); }

  // The scene's frame, then the canvas's triangles.
  void Frame(UiMesh& mesh, std::vector<Graphic*>& scratch) {
    scene.RunFrame(FrameSeconds);
    mesh.Clear();
    canvas->UpdateLayout();
    UiRenderer::BuildMesh(*canvas, mesh, scratch);
  }
};

void Counters(benchmark::State& state, const UiMesh& mesh) {
  state.counters["draw_calls"] = static_cast<double>(mesh.spans().size());
  state.counters["vertices"] = static_cast<double>(mesh.vertices().size());
}

void BM_UiWidgetsFrameSteady(benchmark::State& state) {
  FormScreen screen;
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  // Warm up over a whole blink, so both halves (caret shown and hidden) have been built.
  for (int i = 0; i < 90; ++i) screen.Frame(mesh, scratch);
  uint64_t before = bench_support::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    screen.Frame(mesh, scratch);
    benchmark::DoNotOptimize(mesh.vertices().data());
    ++frames;
  }
  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames),
                        0);
  Counters(state, mesh);
}
BENCHMARK(BM_UiWidgetsFrameSteady)->Unit(benchmark::kMicrosecond);

void BM_UiWidgetsFrameTyping(benchmark::State& state) {
  FormScreen screen;
  UiMesh mesh;
  std::vector<Graphic*> scratch;
  for (int i = 0; i < 3; ++i) screen.Frame(mesh, scratch);
  uint64_t before = bench_support::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    if (frames % 2 == 0)
      screen.input.TypeText("x");
    else
      screen.input.PressKey(KeyCode::Backspace);
    screen.Frame(mesh, scratch);
    benchmark::DoNotOptimize(mesh.vertices().data());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames);
  Counters(state, mesh);
}
BENCHMARK(BM_UiWidgetsFrameTyping)->Unit(benchmark::kMicrosecond);

// The renderer's frame of the form (layout, triangles, upload, draw calls) after the scene's.
void BM_UiWidgetsRendererFrame(benchmark::State& state) {
  ApplicationSettings settings;
  settings.mode = RunMode::Offscreen;
  settings.window.width = 540;
  settings.window.height = 960;
  Application app(settings);
  if (!app.Open()) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  FormScreen screen;
  UiRenderer renderer;
  for (int i = 0; i < 90; ++i) {  // warm up: GL objects, glyphs, buffers, both halves of a blink
    screen.scene.RunFrame(FrameSeconds);
    renderer.OnRender(screen.scene);
    app.window()->Present();
  }
  // Only the UI's own work is counted: a software GL driver allocates when it meets a new state.
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = bench_support::AllocationCount();
    screen.scene.RunFrame(FrameSeconds);
    renderer.OnRender(screen.scene);
    allocations += bench_support::AllocationCount() - before;
    state.PauseTiming();
    app.window()->Present();
    state.ResumeTiming();
  }
  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations()), 0);
}
BENCHMARK(BM_UiWidgetsRendererFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
