// A stretch of level with four animated pieces (a path follower, a spinner, a linear mover and a
// collapse) running, against the same stretch with them still: frame time as a ratio, the two
// stepped in turns so machine noise hits both alike, and heap allocations of the running frames.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/level_piece.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float Dt = 1.0f / 60.0f;
// Frames after the collapse's trigger: its bits fall, tumble and come to rest within them.
constexpr int MeasuredFrames = 600;
constexpr int WarmUpFrames = 30;

// The animated pieces and, between them, static ones as a level lays them out.
const std::array<const char*, 7> Stretch = {"LevelPieces/Medium/Medium_Patrol",  "LevelPieces/Medium/Medium_Towers",
                                            "LevelPieces/Hard/Hard_Windmill",    "LevelPieces/Medium/Medium_Mixed",
                                            "LevelPieces/Medium/Medium_Shuttle", "LevelPieces/Hard/Hard_Crowd",
                                            "LevelPieces/Hard/Hard_Collapse"};

// One scene holding the track and the stretch, its pieces filled with bits.
class StretchScene {
 public:
  explicit StretchScene(bool animated) {
    _scene.AddSystem<engine::PhysicsWorld>();
    _scene.AddSystem<engine::TweenManager>();
    auto& db = engine::AssetDatabase::Instance();
    _ok = db.Instantiate("Track") != nullptr;
    float z = 2;
    for (const char* path : Stretch) {
      engine::SceneObject* root = db.Instantiate(path);
      auto* piece = root ? root->GetComponent<pluxo::LevelPiece>() : nullptr;
      if (!piece) {
        _ok = false;
        continue;
      }
      root->transform().SetPosition({0, 0, z + piece->Length / 2});
      z += piece->Length;
      piece->Generate(/*usePool=*/false);
      if (!animated) {
        // Held where OnGenerate left them: kinematic structures that never move.
        if (auto* tweens = engine::TweenManager::Of(_scene)) tweens->KillAll();
        for (auto* animation : root->GetComponentsInChildren<pluxo::Animate::AnimateBehaviour>(true))
          animation->SetEnabled(false);
      }
      _pieces.push_back(piece);
    }
  }
  bool ok() const { return _ok; }

  // Runs one frame with the character far along, so every trigger-type piece has fired.
  double Frame(bool trigger) {
    const auto start = Clock::now();
    if (trigger)
      for (pluxo::LevelPiece* piece : _pieces) piece->CheckForTrigger(1000);
    _scene.RunFrame(Dt);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  engine::Scene _scene;
  std::vector<pluxo::LevelPiece*> _pieces;
  bool _ok = true;
};

void BM_AnimatedPiecesFrame(benchmark::State& state) {
  engine::AssetDatabase::Instance().SetRoot("assets");
  pluxo::RegisterGameSceneComponents();
  double running = 0, still = 0;
  uint64_t allocations = 0;
  int frames = 0;
  for (auto _ : state) {
    StretchScene moving(true), resting(false);
    if (!moving.ok() || !resting.ok()) {
      state.SkipWithError("a piece of the stretch or the track does not load (run from the project root)");
      return;
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
      moving.Frame(false);
      resting.Frame(false);
    }
    moving.Frame(true);  // the collapse falls from here on; its first frame wakes the bodies
    resting.Frame(false);
    for (int i = 0; i < MeasuredFrames; ++i) {
      const uint64_t before = bench_support::AllocationCount();
      running += moving.Frame(true);
      allocations += bench_support::AllocationCount() - before;
      still += resting.Frame(false);
      ++frames;
    }
  }
  if (frames == 0 || still <= 0) {
    state.SkipWithError("no frames were measured");
    return;
  }
  state.counters["running_us_per_frame"] = running / frames * 1e6;
  state.counters["still_us_per_frame"] = still / frames * 1e6;
  bench_support::AtMost(state, "ratio_to_still", running / still, 1.6);
  bench_support::AtMost(state, "allocs_per_frame", static_cast<double>(allocations) / frames, 0);
}
BENCHMARK(BM_AnimatedPiecesFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
