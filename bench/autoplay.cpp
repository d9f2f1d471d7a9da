// A headless autoplay session of the game's first level: simulated game time over the wall
// time it took. Target: at least 20 times real time on one core (run it under taskset -c 0).
#include <benchmark/benchmark.h>

#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/session_data_folder.hpp"

namespace {

constexpr double TargetTimesRealTime = 20;

void BM_HeadlessAutoplay(benchmark::State& state) {
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    pluxo::SessionDataFolder folder;
    if (!folder.Create()) {
      state.SkipWithError("no data folder for the session");
      return;
    }
    engine::Prefs::OpenInDataFolder();
    engine::ApplicationSettings headless;
    headless.mode = engine::RunMode::Headless;
    engine::Application app(headless);
    app.Open();
    const pluxo::AutoplayRun run = pluxo::RunAutoplayGame(app, {false, 1, {0, 0}, 1, headless.fixedFrameSeconds});
    if (run.report.attempts().empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    gameSeconds += run.report.Totals().gameSeconds;
    wallSeconds += run.report.Totals().wallSeconds;
  }
  const double timesRealTime = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_seconds"] = gameSeconds;
  state.counters["times_real_time"] = timesRealTime;
  if (timesRealTime < TargetTimesRealTime) state.SkipWithError("slower than 20 times real time");
}
BENCHMARK(BM_HeadlessAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
