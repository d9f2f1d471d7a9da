// Tween manager costs: a steady frame of 1,000 running tweens (time and heap allocations per
// frame, target 0), and creating then killing 1,000 tweens. The direct-write baseline does the
// same transform writes without tweens, so the ratio shows the manager's own overhead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

using namespace engine;

namespace {

constexpr int kCount = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A scene with a tween manager and kCount objects. The scene is declared first because the manager
// is created in it, and it owns the objects that `transforms` points to.
struct World {
  Scene scene;
  TweenManager& tweens = scene.AddSystem<TweenManager>();
  std::vector<Transform*> transforms;

  World() {
    transforms.reserve(kCount);
    for (int i = 0; i < kCount; ++i) transforms.push_back(&scene.CreateObject("bit").transform());
  }
};

// A mix of the kinds the game runs: moves, scales, spins, numbers and a looping sequence.
void StartMixedTweens(World& w) {
  // The remainder of i deals out five kinds evenly, 200 tweens each. Loops of -1 keep them running
  // however many frames the benchmark asks for.
  for (int i = 0; i < kCount; ++i) {
    Transform& t = *w.transforms[static_cast<size_t>(i)];
    switch (i % 5) {
      case 0:
        TransformTweens::Move(t, {1, 2, 3}, 1.5f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        TransformTweens::Scale(t, 2, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutElastic);
        break;
      case 2:
        TransformTweens::RotateAround(t, Vector3::up(), 360, 2).SetLoops(-1).SetEase(Ease::Linear);
        break;
      case 3:
        w.tweens
            .Number(
                180, 220, 1,
                [&t](float x) {
                  // The callback holds the transform by reference, so it may run only while the
                  // scene's objects live.
                  t.SetLocalEulerAngles({x, 0, 0});
                },
                t)
            .SetLoops(-1);
        break;
      case 4: {
        // One round lasts 1.25 s: half a second out, a quarter's pause, half a second back.
        Sequence s = w.tweens.NewSequence(t);
        s.Append(TransformTweens::LocalMoveX(t, 1, 0.5f))
            .AppendInterval(0.25f)
            .Append(TransformTweens::LocalMoveX(t, 0, 0.5f));
        s.SetLoops(-1);
        break;
      }
    }
  }
}

void BM_TweenFrame1000(benchmark::State& state) {
  World w;
  StartMixedTweens(w);
  // 120 frames make about 2 s, the length of the longest loop above, so first-time allocations
  // fall outside the count.
  for (int i = 0; i < 120; ++i) w.tweens.Advance(kFrame, kFrame);  // reach the steady state
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = bench_support::AllocationCount();
    w.tweens.Advance(kFrame, kFrame);
    allocations += bench_support::AllocationCount() - before;
  }
  // The limit is 0, so even one allocation in the whole run misses the target.
  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations()), 0);
  state.counters["tweens"] = static_cast<double>(w.tweens.ActiveCount());
}
BENCHMARK(BM_TweenFrame1000);

// Baseline: the same kinds of writes straight to the transforms, no tweens.
void BM_DirectWrites1000(benchmark::State& state) {
  World w;
  float time = 0;
  for (auto _ : state) {
    time += kFrame;
    float s = std::sin(time);
    // Uses the same i % 5 split as StartMixedTweens, so each object gets the kind of write its
    // tween would make. The sine is taken once per frame, which keeps the baseline close to bare
    // writes.
    for (int i = 0; i < kCount; ++i) {
      Transform& t = *w.transforms[static_cast<size_t>(i)];
      switch (i % 5) {
        case 0:
          t.SetPosition({s, 2 * s, 3 * s});
          break;
        case 1:
          t.SetLocalScale({1 + s, 1 + s, 1 + s});
          break;
        case 2:
          t.SetRotation(Quaternion::AngleAxis(time * 180, Vector3::up()));
          break;
        case 3:
          t.SetLocalEulerAngles({180 + 40 * s, 0, 0});
          break;
        case 4:
          t.SetLocalPosition({s, 0, 0});
          break;
      }
    }
    // Makes the compiler treat the written transforms as read, so the writes cannot be dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectWrites1000);

void BM_CreateAndKill1000(benchmark::State& state) {
  World w;
  std::vector<Tween> handles;
  handles.reserve(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i)
      handles.push_back(TransformTweens::Move(*w.transforms[static_cast<size_t>(i)], {1, 0, 0}, 1));
    // Killed through their handles before the manager has advanced even once, so this measures
    // creation and removal without any update.
    for (Tween& t : handles) t.Kill();
    // clear keeps the reserved capacity, so the vector itself does not allocate in later rounds.
    handles.clear();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CreateAndKill1000);

void BM_CreateAndKillByTarget1000(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) TransformTweens::Move(*w.transforms[static_cast<size_t>(i)], {1, 0, 0}, 1);
    // One frame passes first, so unlike in the benchmark above the tweens have been advanced when
    // they are killed. The time therefore includes that update.
    w.tweens.Advance(kFrame, kFrame);
    // Kills by transform and needs no handles; each transform has one tween here.
    for (int i = 0; i < kCount; ++i) w.tweens.Kill(*w.transforms[static_cast<size_t>(i)]);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CreateAndKillByTarget1000);

// Making 1,000 tweens of the kinds above once the manager has had as many: their records are
// reused and their drivers built inside them (target: no heap allocation).
void BM_CreateOnWarmManager1000(benchmark::State& state) {
  World w;
  auto createAll = [&w] {
    for (int i = 0; i < kCount; ++i) {
      Transform& t = *w.transforms[static_cast<size_t>(i)];
      // Three kinds: 334 moves, 333 scales and 333 rotations.
      switch (i % 3) {
        case 0:
          TransformTweens::Move(t, {1, 0, 0}, 1);
          break;
        case 1:
          TransformTweens::Scale(t, 2, 0.7f);
          break;
        case 2:
          TransformTweens::RotateAround(t, Vector3::up(), 360, 2);
          break;
      }
    }
  };
  // A full round, made and killed uncounted, leaves the manager with records for as many tweens as
  // each measured round needs.
  createAll();
  w.tweens.KillAll();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench_support::AllocationCount();
    createAll();
    allocations += bench_support::AllocationCount() - before;
    state.PauseTiming();
    // Must run every round, or live tweens would pile up beyond the number warmed up for. It stays
    // outside both the timing and the allocation count.
    w.tweens.KillAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  // Averaged per tween: a single allocation in each round would show as 0.001 and still miss the
  // limit of 0.
  bench_support::AtMost(state, "allocs_per_tween",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations() * kCount), 0);
}
BENCHMARK(BM_CreateOnWarmManager1000);

}  // namespace
