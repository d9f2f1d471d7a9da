// One frame of a busy scene: 1,000 scene objects in chains five deep, each with a per-frame
// component, 500 running frame tasks, and the chain roots moving every frame. Measures the
// engine's own time per frame and the heap allocations of a steady-state frame (target 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/tasks/frame_task.hpp"
#include "support/alloc_counter.hpp"

namespace {

constexpr int ObjectCount = 1000;
constexpr int Depth = 5;
constexpr int TaskCount = 500;

struct Ticker : engine::Component {
  bool moves = false;
  int ticks = 0;
  void Update() override {
    ++ticks;
    if (moves) transform().Translate({0, 0, 0.01f}, engine::Space::World);
  }
};

engine::FrameTask CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await engine::NextFrame{};
  }
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Scene scene;
  std::vector<Ticker*> tickers;
  tickers.reserve(ObjectCount);
  for (int chain = 0; chain < ObjectCount / Depth; ++chain) {
    engine::Transform* parent = nullptr;
    for (int level = 0; level < Depth; ++level) {
      auto& object = scene.CreateObject("Node", parent);
      auto& ticker = object.AddComponent<Ticker>();
      ticker.moves = level == 0;
      tickers.push_back(&ticker);
      parent = &object.transform();
    }
  }
  std::vector<int> taskCounters(TaskCount, 0);
  for (int i = 0; i < TaskCount; ++i)
    tickers[static_cast<size_t>(i)]->StartTask(CountFrames(taskCounters[static_cast<size_t>(i)]));
  // First runs and any growth of the engine's lists happen before measuring.
  for (int i = 0; i < 10; ++i) scene.RunFrame(1.0f / 60.0f);

  const uint64_t allocationsBefore = bench_support::AllocationCount();
  for (auto _ : state) scene.RunFrame(1.0f / 60.0f);
  const uint64_t allocations = bench_support::AllocationCount() - allocationsBefore;

  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["tasks_running"] = static_cast<double>(scene.tasks().runningCount());
  benchmark::DoNotOptimize(taskCounters.data());
  if (tickers.front()->ticks == 0) state.SkipWithError("components did not run");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
