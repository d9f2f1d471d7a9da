// The game itself, its whole scene as `pluxo` builds it, at the level with the most live bits,
// played by the built-in player: a frame of play against bare Bullet stepping the same bodies,
// heap allocations of steady frames with rendering and UI, the building of a long level, and the
// pieces' guide lines off and on.
#include <benchmark/benchmark.h>

#include <array>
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
#include "support/thread_time.hpp"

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
// state after each frame. Both sides are timed by the processor time of this thread, which a
// shared machine's other programs do not add to; the wall-clock ratio is reported beside it.
void BM_GameFrame(benchmark::State& state) {
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Headless)) return;
  engine::Scene& scene = game.scene();
  double ours = 0, bare = 0, oursWall = 0, bareWall = 0;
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
      const double threadStart = bench_support::ThreadSeconds();
      for (uint64_t i = 0; i < taken; ++i) mirror.Step(scene.time.fixedDeltaTime);
      bare += bench_support::ThreadSeconds() - threadStart;
      bareWall += Seconds(Clock::now() - start);
      ours += game.lastFrameThreadSeconds();
      oursWall += frameSeconds;
      steps += static_cast<int>(taken);
      // A death rebuilds the track later, freeing the shapes the twins share.
      if (!game.playing()) mirror.Clear();
    });
  }
  if (frames == 0 || bare <= 0 || bareWall <= 0) {
    state.SkipWithError("no frames of play were measured");
    return;
  }
  state.counters["level"] = game.level();
  state.counters["live_bits"] = game.liveBits();
  state.counters["frames"] = frames;
  state.counters["ours_us_per_frame"] = ours / frames * 1e6;
  state.counters["bare_us_per_frame"] = bare / frames * 1e6;
  state.counters["wall_ratio_to_bare"] = oursWall / bareWall;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  bench_support::AtMost(state, "ratio_to_bare", ours / bare, 1.25);
}
BENCHMARK(BM_GameFrame)->Iterations(1)->Unit(benchmark::kSecond);

// How a frame of the game is counted: play (the game playing when the frame starts and when it
// ends) that fills a piece with bits or not, or the rest (the start, a death, the level set up
// again after one). A fill takes two frames: the bits it spawns join the physics world at the
// next frame's first step.
enum class FrameKind { Steady, Fill, Other };

// Plays on while `measure(kind, frameSeconds, allocations)`, called after every frame with the heap
// allocations the frame made, returns true.
template <class F>
void PlaySortedFrames(PlayingGame& game, F&& measure) {
  const pluxo::Level& level = *game.game().Level.get();
  double frameSeconds = 0;
  bool wasPlaying = game.playing();
  bool filledLastFrame = false;
  int nextFill = level.nextGeneratedIndex();
  uint64_t before = bench_support::AllocationCount();
  bool more = true;
  bench_support::TraceAllocations(true);
  while (more && game.Frame(frameSeconds)) {
    const uint64_t made = bench_support::AllocationCount() - before;
    const bool playing = game.playing();
    // The step past the last track piece fills nothing.
    const bool filled = level.nextGeneratedIndex() != nextFill && nextFill < static_cast<int>(level.Pieces.size()) - 1;
    const FrameKind kind = !(wasPlaying && playing)    ? FrameKind::Other
                           : filled || filledLastFrame ? FrameKind::Fill
                                                       : FrameKind::Steady;
    bench_support::TraceMark(kind == FrameKind::Steady ? "==STEADY\n"
                             : kind == FrameKind::Fill ? "==FILL\n"
                                                       : "==OTHER\n");
    more = measure(kind, frameSeconds, made);
    wasPlaying = playing;
    filledLastFrame = filled;
    nextFill = level.nextGeneratedIndex();
    before = bench_support::AllocationCount();
  }
  bench_support::TraceAllocations(false);
}

// Frames, allocations and seconds of each kind.
struct FrameTally {
  std::array<int, 3> frames{};
  std::array<uint64_t, 3> allocations{};
  std::array<double, 3> seconds{};

  void Add(FrameKind kind, double frameSeconds, uint64_t made) {
    const auto k = static_cast<size_t>(kind);
    ++frames[k];
    allocations[k] += made;
    seconds[k] += frameSeconds;
  }
  int Frames(FrameKind kind) const { return frames[static_cast<size_t>(kind)]; }
  double AllocationsPerFrame(FrameKind kind) const {
    const int n = Frames(kind);
    return n ? static_cast<double>(allocations[static_cast<size_t>(kind)]) / n : 0;
  }
  double MicrosecondsPerFrame(FrameKind kind) const {
    const int n = Frames(kind);
    return n ? seconds[static_cast<size_t>(kind)] / n * 1e6 : 0;
  }
};

// Heap allocations of the whole game's frames, offscreen rendering and UI included, at the level
// with the most live bits: steady frames of play (target 0) and, reported apart, the frames that
// filled a piece and the rest (the start, deaths and the level set up again after them).
void BM_GameFrameAllocations(benchmark::State& state) {
  PlayingGame game;
  if (!OpenOrSkip(state, game, engine::RunMode::Offscreen)) return;
  FrameTally tally;
  for (auto _ : state) {
    PlayFrames(game, WarmUpFrames, [](double) {});
    PlaySortedFrames(game, [&](FrameKind kind, double seconds, uint64_t made) {
      tally.Add(kind, seconds, made);
      return tally.Frames(FrameKind::Steady) + tally.Frames(FrameKind::Fill) < MeasuredDrawnFrames;
    });
  }
  if (tally.Frames(FrameKind::Steady) == 0) {
    state.SkipWithError("no steady frames of play were measured");
    return;
  }
  state.counters["level"] = game.level();
  state.counters["steady_frames"] = tally.Frames(FrameKind::Steady);
  state.counters["fill_frames"] = tally.Frames(FrameKind::Fill);
  state.counters["allocs_per_fill_frame"] = tally.AllocationsPerFrame(FrameKind::Fill);
  state.counters["other_frames"] = tally.Frames(FrameKind::Other);
  state.counters["allocs_per_other_frame"] = tally.AllocationsPerFrame(FrameKind::Other);
  bench_support::AtMost(state, "allocs_per_steady_frame", tally.AllocationsPerFrame(FrameKind::Steady), 0);
}
BENCHMARK(BM_GameFrameAllocations)->Iterations(1)->Unit(benchmark::kSecond);

// Frames that fill a piece with bits from the pool, at the level with the most pieces (the most
// fills during play), headless or drawn offscreen: their time and allocations beside those of the
// steady frames around them. Steady frames here must allocate nothing either.
void FillFrames(benchmark::State& state, engine::RunMode mode, int wantedFillFrames) {
  PlayingGame game;
  if (!game.Open(mode, PlayingGame::Busiest::Pieces)) {
    state.SkipWithError(game.error().c_str());
    return;
  }
  // Frames played at most, should the player keep dying before the later pieces.
  constexpr int FrameLimit = 20000;
  FrameTally tally;
  for (auto _ : state) {
    PlayFrames(game, WarmUpFrames, [](double) {});
    int frames = 0;
    PlaySortedFrames(game, [&](FrameKind kind, double seconds, uint64_t made) {
      tally.Add(kind, seconds, made);
      return tally.Frames(FrameKind::Fill) < wantedFillFrames && ++frames < FrameLimit;
    });
  }
  if (tally.Frames(FrameKind::Fill) == 0) {
    state.SkipWithError("no frame filled a piece");
    return;
  }
  state.counters["level"] = game.level();
  state.counters["pieces"] = game.pieces();
  state.counters["fill_frames"] = tally.Frames(FrameKind::Fill);
  state.counters["steady_frames"] = tally.Frames(FrameKind::Steady);
  state.counters["allocs_per_fill_frame"] = tally.AllocationsPerFrame(FrameKind::Fill);
  state.counters["us_per_fill_frame"] = tally.MicrosecondsPerFrame(FrameKind::Fill);
  state.counters["us_per_steady_frame"] = tally.MicrosecondsPerFrame(FrameKind::Steady);
  bench_support::AtMost(state, "allocs_per_steady_frame", tally.AllocationsPerFrame(FrameKind::Steady), 0);
}
void BM_FillFramesHeadless(benchmark::State& state) { FillFrames(state, engine::RunMode::Headless, 8); }
BENCHMARK(BM_FillFramesHeadless)->Iterations(1)->Unit(benchmark::kSecond);
void BM_FillFramesDrawn(benchmark::State& state) { FillFrames(state, engine::RunMode::Offscreen, 8); }
BENCHMARK(BM_FillFramesDrawn)->Iterations(1)->Unit(benchmark::kSecond);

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
