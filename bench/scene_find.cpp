// Finding a level's bits by tag, every frame, in a scene shaped like the game's: track pieces
// holding their bits beside a few meshes, scenery, a canvas of user-interface objects and a pool
// of 4,500 resting, inactive bits, from which the pieces' bits were taken. Measures one
// FindObjectsWithTag into a kept list, for the scene and for one with four times the scenery, the
// interface and the pool around the same bits. Targets: the same 300 bits found at least 5 times
// faster than a walk over the scene's active objects finds them (about 8 times when measured), and
// the bigger scene costing at most 1.5 times as much: the look-up walks only the child lists on
// the way to what it finds, not the scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/scene.hpp"
#include "support/target.hpp"

namespace {

constexpr const char* Tag = "PluxoObject";
constexpr int Pieces = 30;
constexpr int BitsPerPiece = 10;
constexpr int MeshesPerPiece = 4;
constexpr int Scenery = 400;
constexpr int UiObjects = 600;
constexpr int RestingBits = 4500;
constexpr double LeastTimesFasterThanAWalk = 5;
constexpr double MostGrowthForFourTimesTheScene = 1.5;

void BuildLevel(engine::Scene& scene, int sceneryFactor) {
  engine::SceneObject& pool = scene.CreateObject("Poolkeep");
  std::vector<engine::SceneObject*> resting;
  for (int i = 0; i < RestingBits * sceneryFactor; ++i) {
    resting.push_back(&scene.CreateObject("Cube", &pool.transform()));
    resting.back()->tag = Tag;
    resting.back()->SetActive(false);
  }
  // The pieces' bits come out of the pool in no order, as the game's do.
  std::shuffle(resting.begin(), resting.end(), std::mt19937(1));
  engine::SceneObject& canvas = scene.CreateObject("Canvas");
  for (int i = 0; i < UiObjects * sceneryFactor; ++i) scene.CreateObject("Image", &canvas.transform());
  engine::SceneObject& track = scene.CreateObject("Track");
  for (int i = 0; i < Scenery * sceneryFactor / 2; ++i) {
    engine::SceneObject& ramp = scene.CreateObject("Ramp", &track.transform());
    scene.CreateObject("Mesh", &ramp.transform());
  }
  for (int p = 0; p < Pieces; ++p) {
    engine::SceneObject& piece = scene.CreateObject("Piece" + std::to_string(p));
    for (int i = 0; i < MeshesPerPiece; ++i) scene.CreateObject("Mesh", &piece.transform());
    for (int i = 0; i < BitsPerPiece; ++i) {
      engine::SceneObject& bit = *resting[static_cast<size_t>(p * BitsPerPiece + i)];
      bit.transform().SetParent(&piece.transform());
      bit.SetActive(true);
    }
  }
}

// The look-up as a walk over every active object would make it.
void Walk(const engine::ChildList& level, std::vector<engine::SceneObject*>& out) {
  for (engine::Transform* t : level) {
    engine::SceneObject& o = t->gameObject();
    if (!o.activeInHierarchy()) continue;
    if (o.CompareTag(Tag)) out.push_back(&o);
    Walk(t->children(), out);
  }
}

// Microseconds per look-up of `scene`'s bits, by the index or by a walk; false when the two
// find different bits.
bool TimeLookups(const engine::Scene& scene, bool byWalk, int repeats, double& microseconds) {
  std::vector<engine::SceneObject*> found, walked;
  Walk(scene.roots(), walked);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    if (byWalk) {
      found.clear();
      Walk(scene.roots(), found);
    } else {
      scene.FindObjectsWithTag(Tag, found);
    }
    benchmark::DoNotOptimize(found.data());
  }
  microseconds = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / repeats;
  return found == walked && found.size() == static_cast<size_t>(Pieces * BitsPerPiece);
}

void BM_FindBitsByTag(benchmark::State& state) {
  engine::Scene level, bigger;
  BuildLevel(level, 1);
  BuildLevel(bigger, 4);
  constexpr int Repeats = 200;
  double indexed = 0, walked = 0, indexedBigger = 0;
  for (auto _ : state) {
    double a = 0, b = 0, c = 0;
    if (!TimeLookups(level, false, Repeats, a) || !TimeLookups(level, true, Repeats, b) ||
        !TimeLookups(bigger, false, Repeats, c)) {
      state.SkipWithError("the look-up found other bits than the walk");
      return;
    }
    indexed += a;
    walked += b;
    indexedBigger += c;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lookup_us"] = indexed / runs;
  state.counters["walk_us"] = walked / runs;
  bench_support::AtLeast(state, "times_faster_than_a_walk", walked / indexed, LeastTimesFasterThanAWalk);
  bench_support::AtMost(state, "growth_for_4x_scene", indexedBigger / indexed, MostGrowthForFourTimesTheScene);
}
BENCHMARK(BM_FindBitsByTag)->Unit(benchmark::kMillisecond);

}  // namespace
