// The game itself, its whole scene as `pluxo` builds it, at the level with the most live bits,
// played by the built-in player: a frame of play against bare Bullet stepping the same bodies,
// heap allocations of steady frames with rendering and UI, the building of a long level, and the
// pieces' guide lines off and on.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/debug_lines.hpp"
#include "engine/scene/scene.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/piece_guide_lines_system.hpp"
#include "support/alloc_counter.hpp"
#include "support/bare_mirror.hpp"
#include "support/playing_game.hpp"
#include "support/target.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using bench_support::PlayingGame;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Frames of play before measuring (the first pieces settle, the hole gets going) and measured;
// drawn frames are fewer, as a software GL driver draws slowly (a piece fills about every second).
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 1200;
constexpr int MeasuredDrawnFrames = 300;

bool OpenOrSkip(benchmark::State& state, PlayingGame& game, engine::RunMode mode) {
  if (game.Open(mode)) return true;
  state.SkipWithError(game.error().c_str());
  return false;
}

// Plays until `frames` frames have been played in a row, calling `measure(frameSeconds)` after each.
template <class F>
int PlayFrames(PlayingGame& game, int frames, F&& measure) {
  int played = 0;
  double frameSeconds = 0;
  while (played < frames && game.Frame(frameSeconds))
    if (game.playing()) {
      measure(frameSeconds);
      ++played;
    }
  return played;
}

// A headless game frame during play (physics steps, attraction, contacts, the game's components,
// the track mover) against a bare Bullet world that takes the same physics steps from the same
// state after each frame.
void BM_GameFrame(benchmark::State& state) {
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Headless)) return;
  engine::Scene& scene = game.scene();
  double ours = 0, bare = 0;
  int frames = 0, steps = 0;
  for (auto _ : state) {
    bench_support::BareMirror mirror;
    PlayFrames(game, WarmUpFrames, [](double) {});
    uint64_t stepCount = scene.time.physicsStepCount;
    frames += PlayFrames(game, MeasuredFrames, [&](double frameSeconds) {
      const uint64_t taken = scene.time.physicsStepCount - stepCount;
      stepCount = scene.time.physicsStepCount;
      mirror.Sync(scene);
      const auto start = Clock::now();
      for (uint64_t i = 0; i < taken; ++i) mirror.Step(scene.time.fixedDeltaTime);
      bare += Seconds(Clock::now() - start);
      ours += frameSeconds;
      steps += static_cast<int>(taken);
      // A death rebuilds the track later, freeing the shapes the twins share.
      if (!game.playing()) mirror.Clear();
    });
  }
  if (frames == 0 || bare <= 0) {
    state.SkipWithError("no frames of play were measured");
    return;
  }
  state.counters["level"] = game.level();
  state.counters["live_bits"] = game.liveBits();
  state.counters["frames"] = frames;
  state.counters["ours_us_per_frame"] = ours / frames * 1e6;
  state.counters["bare_us_per_frame"] = bare / frames * 1e6;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  bench_support::AtMost(state, "ratio_to_bare", ours / bare, 1.25);
}
BENCHMARK(BM_GameFrame)->Iterations(1)->Unit(benchmark::kSecond);

// Heap allocations of the whole game's frames, offscreen rendering and UI included: steady frames
// (target 0) and, reported apart, the frames in which the level filled a piece with bits.
void BM_GameFrameAllocations(benchmark::State& state) {
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Offscreen)) return;
  const pluxo::Level* level = game.game().Level.get();
  uint64_t steady = 0, filling = 0;
  int steadyFrames = 0, fillFrames = 0;
  for (auto _ : state) {
    PlayFrames(game, WarmUpFrames, [](double) {});
    int nextFill = level->nextGeneratedIndex();
    uint64_t before = bench_support::AllocationCount();
    PlayFrames(game, MeasuredDrawnFrames, [&](double) {
      const uint64_t made = bench_support::AllocationCount() - before;
      if (level->nextGeneratedIndex() != nextFill) {
        filling += made;
        ++fillFrames;
      } else {
        steady += made;
        ++steadyFrames;
      }
      nextFill = level->nextGeneratedIndex();
      before = bench_support::AllocationCount();
    });
  }
  if (steadyFrames == 0) {
    state.SkipWithError("no steady frames of play were measured");
    return;
  }
  state.counters["level"] = game.level();
  state.counters["steady_frames"] = steadyFrames;
  state.counters["fill_frames"] = fillFrames;
  state.counters["allocs_per_fill_frame"] = fillFrames ? static_cast<double>(filling) / fillFrames : 0;
  bench_support::AtMost(state, "allocs_per_steady_frame", static_cast<double>(steady) / steadyFrames, 0);
}
BENCHMARK(BM_GameFrameAllocations)->Iterations(1)->Unit(benchmark::kSecond);

// Rebuilding the track for a generated ten-piece level (the level-number piece, every piece, and
// the first five filled with bits from the pool), once the pool holds enough bits.
void BM_BuildTenPieceLevel(benchmark::State& state) {
  constexpr int Pieces = 10;
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Headless)) return;
  pluxo::Level* level = game.game().Level.get();
  pluxo::LevelCreator* creator = game.game().LevelCreator.get();
  if (!level || !creator) {
    state.SkipWithError("the game has no level runner or level creator");
    return;
  }
  std::optional<pluxo::LevelMeta> meta;
  for (int n = 50; n < 80 && !meta; ++n)
    if (pluxo::LevelMeta m = creator->GetLevelMeta(n); m.Pieces.size() == Pieces) meta = m;
  if (!meta) {
    state.SkipWithError("no generated level of ten pieces");
    return;
  }
  level->ResetLevelToReplay(*meta);  // warms the pool and the piece templates
  game.app().RunOneFrame(game.scene());
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench_support::AllocationCount();
    level->ResetLevelToReplay(*meta);
    allocations += bench_support::AllocationCount() - before;
    state.PauseTiming();
    game.app().RunOneFrame(game.scene());  // the old track's objects are freed at the frame's end
    state.ResumeTiming();
  }
  state.counters["pieces"] = static_cast<double>(level->Pieces.size());
  state.counters["bits"] = level->TotalBitCount;
  state.counters["allocs_per_build"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildTenPieceLevel)->Unit(benchmark::kMillisecond);

// The guide-line system's frame in the busiest level's scene: with debug lines off (the game as
// played; target: a check of a few nanoseconds, whatever the scene holds) and on (a walk of the
// whole scene).
void BM_PieceGuideLines(benchmark::State& state) {
  constexpr int OffFrames = 1000000, OnFrames = 100;
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Headless)) return;
  engine::Scene& scene = game.scene();
  auto* system = scene.GetSystem<pluxo::PieceGuideLinesSystem>();
  if (!system) {
    state.SkipWithError("the game scene has no guide-line system");
    return;
  }
  double off = 0, on = 0;
  for (auto _ : state) {
    engine::DebugLines::SetEnabled(false);
    auto start = Clock::now();
    for (int i = 0; i < OffFrames; ++i) {
      system->OnUpdate(scene);
      benchmark::ClobberMemory();
    }
    off += Seconds(Clock::now() - start);
    engine::DebugLines::SetEnabled(true);
    start = Clock::now();
    for (int i = 0; i < OnFrames; ++i) {
      system->OnUpdate(scene);
      engine::DebugLines::Clear();
    }
    on += Seconds(Clock::now() - start);
    engine::DebugLines::SetEnabled(false);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["live_bits"] = game.CountLiveBits();
  state.counters["on_us_per_frame"] = on / (OnFrames * iterations) * 1e6;
  bench_support::AtMost(state, "off_ns_per_frame", off / (OffFrames * iterations) * 1e9, 20);
}
BENCHMARK(BM_PieceGuideLines)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
