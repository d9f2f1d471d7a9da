// A headless autoplay session of the game's first level: simulated game time over the wall
// time it took. Target: at least 20 times real time on one core: the program keeps itself to the
// first core it may run on, as taskset -c 0 would.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <ctime>

#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/autoplay/session_data_folder.hpp"
#include "support/target.hpp"

namespace {

constexpr double TargetTimesRealTime = 20;

// Keeps this thread to the lowest core it may run on; false when the system refuses.
bool KeepToOneCore() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  for (size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      return sched_setaffinity(0, sizeof one, &one) == 0;
    }
  return false;
}

void BM_HeadlessAutoplay(benchmark::State& state) {
  if (!KeepToOneCore()) {
    state.SkipWithError("cannot keep the session to one core");
    return;
  }
  double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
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
    const std::clock_t cpuStart = std::clock();
    const pluxo::AutoplayRun run = pluxo::RunAutoplayGame(app, {false, 1, {0, 0}, 1, headless.fixedFrameSeconds});
    cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (run.report.attempts().empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    gameSeconds += run.report.Totals().gameSeconds;
    wallSeconds += run.report.Totals().wallSeconds;
  }
  const double timesRealTime = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_seconds"] = gameSeconds;
  // Game time over the processor time of the whole run, the scene set-up included: a floor for
  // what one quiet core gives when the machine is busy.
  state.counters["times_cpu_time"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
  bench_support::AtLeast(state, "times_real_time", timesRealTime, TargetTimesRealTime);
}
BENCHMARK(BM_HeadlessAutoplay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
