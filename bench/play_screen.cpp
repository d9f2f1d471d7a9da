// A frame of the play screen as a player sees it at the 1080x1920 reference: the game scene in
// play with the progress display (the classic bar, the stage circles or the bonus gem bar) and a
// floating message drifting up. Per frame the display takes the level's progress, as the level
// runner hands it over every frame, the user interface's tweens advance and the UI renderer lays
// out, builds and draws every canvas into an offscreen GL context.
// Targets: the UI's time per frame, no heap allocation in a steady frame (the frame that shows a
// new message is not one), and the UI's draw calls for the screen, batched by atlas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/ui/level_progress_ui.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/ui_controller.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FrameSeconds = 1.0f / 60.0f;
// A message stays 2 s; it is shown again once it has gone.
constexpr int MessageFrames = 120;
constexpr const char* Message = "Perfect!";

// The layouts by the benchmark's argument: the level shown and the "staged_levels_2" group.
struct Layout {
  int level;
  bool staged;
  const char* name;
};
constexpr Layout Layouts[] = {{3, false, "classic"}, {4, true, "stages"}, {-1, false, "bonus"}};

class PlayScreen {
 public:
  bool Open(const Layout& layout, std::string& error) {
    if (!_folder.Create()) return Fail(error, "no data folder");
    engine::Prefs::OpenInDataFolder();
    engine::Prefs::SetInt(pluxo::GameController::RatedOncePrefKey, 1);
    engine::Prefs::SetInt(pluxo::GameController::LevelPrefKey, layout.level);
    engine::Prefs::SetInt("pb_20190823_staged_levels2", layout.staged ? 1 : 0);
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = 1080;
    settings.window.height = 1920;
    _app = std::make_unique<engine::Application>(settings);
    if (!_app->Open()) return Fail(error, "no offscreen OpenGL context");
    pluxo::SessionSettings session;
    engine::Random::InitState(session.seed);
    pluxo::AutoplaySession::PrepareGame(session);
    pluxo::RegisterGameSceneComponents();
    _scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*_scene, *_app, {&_input, true});
    if (!pluxo::StartGameScene(*_scene)) return Fail(error, "the game scene cannot be loaded");
    _app->RunOneFrame(*_scene);
    pluxo::GameController* game = pluxo::GameController::Instance;
    auto* ui = _scene->FindObjectOfType<pluxo::UiController>();
    if (!game || !ui) return Fail(error, "the scene has no game or UI controller");
    if (auto* loading = game->LoadingUI.get()) loading->gameObject().SetActive(false);
    game->OnTouchDown();
    for (int i = 0; i < 5; ++i) _app->RunOneFrame(*_scene);
    if (game->GameState() != pluxo::State::Playing) return Fail(error, "the level does not start");
    _ui = ui;
    _display = ui->LevelProgressUiPlay.get();
    _tweens = _scene->GetSystem<engine::TweenManager>();
    if (!_display || !_tweens) return Fail(error, "no play-screen progress display");
    ui->UpdateLevel(layout.level);
    _bonus = layout.level < 0;
    return true;
  }

  void ShowMessage() { pluxo::GameController::Instance->ShowInfoText(Message); }
  // Whether the message is up: an active label somewhere in the scene shows it.
  bool MessageShown() const {
    for (engine::TextLabel* label : _scene->FindObjectsOfType<engine::TextLabel>())
      if (label->text == Message && label->gameObject().activeInHierarchy()) return true;
    return false;
  }

  // The UI's part of one frame: the UI controller hands the progress to both displays, the
  // tweens move, the renderer draws. The level runner hands a normal level's distance over every frame; a bonus level's
  // bar moves only when gems come in (the gem-icon punch starts a tween), which a steady frame
  // does not see.
  void Frame(int frame) {
    _scene->time.deltaTime = FrameSeconds;
    _scene->time.time += FrameSeconds;
    if (!_bonus) _ui->UpdateLevelProgress(static_cast<float>(frame % 600) / 600.0f);
    _tweens->OnUpdate(*_scene);
    _renderer.OnRender(*_scene);
  }
  void Present() { _app->window()->Present(); }
  const engine::UiRenderStats& stats() const { return _renderer.stats(); }

 private:
  static bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
  }

  pluxo::SessionDataFolder _folder;
  std::unique_ptr<engine::Application> _app;
  engine::ScriptedInputSource _input;
  std::unique_ptr<engine::Scene> _scene;
  pluxo::UiController* _ui = nullptr;
  pluxo::LevelProgressUI* _display = nullptr;
  engine::TweenManager* _tweens = nullptr;
  engine::UiRenderer _renderer;
  bool _bonus = false;
};

void BM_PlayScreenUiFrame(benchmark::State& state) {
  const Layout& layout = Layouts[state.range(0)];
  state.SetLabel(layout.name);
  PlayScreen screen;
  std::string error;
  if (!screen.Open(layout, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  int frame = 0;
  screen.ShowMessage();
  const bool messageShown = screen.MessageShown();
  // Warm up through one whole message, shown, faded and hidden, and into the next: glyphs, GL
  // objects, buffers and the driver's shaders are made, and every list has grown to its size.
  for (; frame < MessageFrames * 3 / 2; ++frame) {
    if (frame > 0 && frame % MessageFrames == 0) screen.ShowMessage();
    screen.Frame(frame);
    screen.Present();
  }
  double seconds = 0;
  uint64_t allocations = 0;
  int64_t counted = 0;
  for (auto _ : state) {
    if (frame % MessageFrames == 0) {
      state.PauseTiming();
      screen.ShowMessage();  // a new message is not a steady frame
      state.ResumeTiming();
    }
    const uint64_t before = bench_support::AllocationCount();
    const auto start = Clock::now();
    screen.Frame(frame);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    allocations += bench_support::AllocationCount() - before;
    ++counted;
    ++frame;
    state.PauseTiming();
    screen.Present();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(counted);
  bench_support::AtMost(state, "ui_us_per_frame", seconds / n * 1e6, 2000);
  bench_support::AtMost(state, "allocs_per_frame", static_cast<double>(allocations) / n, 0);
  bench_support::AtMost(state, "ui_draw_calls", screen.stats().drawCalls, 4);
  // The figures above are for a screen with the message on it.
  bench_support::AtLeast(state, "message_shown", messageShown ? 1 : 0, 1);
}
BENCHMARK(BM_PlayScreenUiFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
