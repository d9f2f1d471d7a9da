// Frame tasks started again and again, as game code's delayed actions are: a task that waits a
// little and ends, started once one like it has ended. Heap allocations per start (target 0:
// the coroutine frame and the runner's slot are reused).
#include <benchmark/benchmark.h>

#include "engine/scene/scene.hpp"
#include "engine/tasks/frame_task.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int TasksPerRound = 20;

struct Starter : engine::Component {
  int ran = 0;
  engine::FrameTask WaitThenCount(float seconds) {
    co_await engine::WaitSeconds{seconds};
    ++ran;
  }
};

void BM_RestartDelayedTasks(benchmark::State& state) {
  engine::Scene scene;
  Starter& starter = scene.CreateObject("Starter").AddComponent<Starter>();
  auto round = [&] {
    for (int i = 0; i < TasksPerRound; ++i) starter.StartTask(starter.WaitThenCount(Frame * 0.5f));
    scene.RunFrame(Frame);
  };
  round();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench_support::AllocationCount();
    round();
    allocations += bench_support::AllocationCount() - before;
  }
  if (starter.ran != TasksPerRound * static_cast<int>(state.iterations() + 1)) {
    state.SkipWithError("the tasks did not all run to their end");
    return;
  }
  state.SetItemsProcessed(state.iterations() * TasksPerRound);
  bench_support::AtMost(state, "allocs_per_start",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations() * TasksPerRound), 0);
}
BENCHMARK(BM_RestartDelayedTasks);

}  // namespace
