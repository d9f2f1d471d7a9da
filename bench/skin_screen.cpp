// The skin screen of the whole game scene, with the whole skin catalogue, drawn offscreen on the
// start screen. "open_ms" is the time from the tap's call into the screen's button to the end
// of the first frame that shows it (the cells filled, laid out and drawn), "open_cpu_ms" the
// game thread's processor time for the same, which must fit in one frame at 60 per second: on a
// machine without a GPU the wall time is mostly the software GL driver's threads drawing the 3D
// scene behind, as "steady_frame_ms" (a frame of the start screen alone, timed before each
// opening, untimed for the benchmark) shows. "open_call_ms" is the button's call alone;
// "first_open_ms" the very first opening, when the screen wakes and scales itself. "allocs_per_frame" counts heap
// allocations of a steady frame with the screen open: it must be 0. The same frames with the screen closed are measured
// beside it, so a figure of the screen's own is not mistaken for the rest of the frame's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_screen_button.hpp"
#include "game/economy/skin_screen_view.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Processor time of the calling thread: the game's own work, without the threads of a software
// GL driver that draws for it on a machine without a GPU.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The game scene waiting on its start screen, the loading overlay lifted.
class StartScreenGame {
 public:
  bool Open(std::string& error) {
    if (!_folder.Create()) {
      error = "no data folder";
      return false;
    }
    engine::Prefs::OpenInDataFolder();
    engine::ApplicationSettings settings;
    settings.mode = engine::RunMode::Offscreen;
    settings.window.width = 540;
    settings.window.height = 960;
    _app = std::make_unique<engine::Application>(settings);
    if (!_app->Open()) {
      error = "no offscreen OpenGL context";
      return false;
    }
    pluxo::SessionSettings session;
    session.idle = true;
    session.levels = {0, 0};
    engine::Random::InitState(session.seed);
    pluxo::AutoplaySession::PrepareGame(session);
    pluxo::RegisterGameSceneComponents();
    _scene = std::make_unique<engine::Scene>();
    engine::AttachEngineSystems(*_scene, *_app, {&_input, true});
    if (!pluxo::StartGameScene(*_scene)) {
      error = "the game scene cannot be loaded";
      return false;
    }
    Frames(static_cast<int>(4.5 / settings.fixedFrameSeconds));
    engine::SceneObject* button = _scene->Find("SkinsButton");
    _button = button ? button->GetComponent<pluxo::SkinScreenButton>() : nullptr;
    if (!_button || !pluxo::SkinManager::instance || !pluxo::SkinManager::instance->skinsScreen) {
      error = "the scene has no skins button or skin screen";
      return false;
    }
    return true;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _app->RunOneFrame(*_scene);
  }
  void OpenScreen() { _button->OnClick(); }
  void CloseScreen() { pluxo::SkinManager::instance->skinsScreen->SetActive(false); }
  bool ScreenShown() const { return pluxo::SkinManager::instance->skinsScreen->activeInHierarchy(); }
  size_t ShownCells() const { return pluxo::SkinManager::instance->activeSkinViewList.size(); }
  size_t Catalogue() const { return pluxo::SkinManager::instance->skinList.size(); }

 private:
  pluxo::SessionDataFolder _folder;
  std::unique_ptr<engine::Application> _app;
  engine::ScriptedInputSource _input;
  std::unique_ptr<engine::Scene> _scene;
  pluxo::SkinScreenButton* _button = nullptr;
};

void BM_SkinScreenOpen(benchmark::State& state) {
  StartScreenGame game;
  std::string error;
  if (!game.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto start = Clock::now();
  game.OpenScreen();
  game.Frames(1);
  const double firstOpen = Milliseconds(Clock::now() - start);
  if (!game.ScreenShown()) {
    state.SkipWithError("the skin screen did not open");
    return;
  }
  double opening = 0, steady = 0, call = 0, openingCpu = 0, steadyCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.CloseScreen();
    game.Frames(2);
    start = Clock::now();
    double cpu = ThreadCpuMilliseconds();
    game.Frames(1);
    steady += Milliseconds(Clock::now() - start);
    steadyCpu += ThreadCpuMilliseconds() - cpu;
    state.ResumeTiming();
    start = Clock::now();
    cpu = ThreadCpuMilliseconds();
    game.OpenScreen();
    call += Milliseconds(Clock::now() - start);
    game.Frames(1);
    opening += Milliseconds(Clock::now() - start);
    openingCpu += ThreadCpuMilliseconds() - cpu;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_open_ms"] = firstOpen;
  state.counters["open_ms"] = opening / n;
  state.counters["steady_frame_ms"] = steady / n;
  state.counters["open_call_ms"] = call / n;
  state.counters["steady_frame_cpu_ms"] = steadyCpu / n;
  // The game's own work for the opening frame, on its thread: within one frame at 60 per second.
  bench_support::AtMost(state, "open_cpu_ms", openingCpu / n, 1000.0 / 60);
  state.counters["catalogue"] = static_cast<double>(game.Catalogue());
  state.counters["shown_cells"] = static_cast<double>(game.ShownCells());
}
BENCHMARK(BM_SkinScreenOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

// Steady frames of the start screen, the skin screen open (argument 1) or closed (0).
void BM_SkinScreenSteadyFrame(benchmark::State& state) {
  const bool open = state.range(0) == 1;
  StartScreenGame game;
  std::string error;
  if (!game.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (open) game.OpenScreen();
  game.Frames(60);  // the tabs' slides and the gem label's punch have ended; buffers have grown
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench_support::AllocationCount();
    game.Frames(1);
    allocations += bench_support::AllocationCount() - before;
  }
  const double perFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (open)
    bench_support::AtMost(state, "allocs_per_frame", perFrame, 0);
  else
    state.counters["allocs_per_frame"] = perFrame;
}
BENCHMARK(BM_SkinScreenSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
