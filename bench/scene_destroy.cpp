// Destroying many objects in one frame: siblings under one parent, destroyed in the order they
// were made or shuffled, and chains four deep with every object of each chain destroyed,
// deepest first. Measures the frame that frees them, for 16,000 objects and for a quarter as
// many. Targets: 16,000 in at most 15 ms (the old cost of in-order siblings was about 80 ms), and
// four times the objects in at most nine times the time: linear is four (about six here, as 16,000
// objects no longer fit the caches), the old quadratic cost sixteen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/scene/scene.hpp"
#include "support/target.hpp"

namespace {

constexpr int ObjectCount = 16000;
constexpr int ChainDepth = 4;
constexpr double MostMilliseconds = 15;
constexpr double MostGrowthForFourTimesTheObjects = 9;

enum class Layout { SiblingsInOrder, SiblingsShuffled, ChainsDeepestFirst };

std::vector<engine::SceneObject*> Build(engine::Scene& scene, Layout layout, int count) {
  std::vector<engine::SceneObject*> doomed;
  doomed.reserve(static_cast<size_t>(count));
  if (layout == Layout::ChainsDeepestFirst) {
    for (int chain = 0; chain < count / ChainDepth; ++chain) {
      engine::Transform* parent = nullptr;
      std::vector<engine::SceneObject*> links;
      for (int depth = 0; depth < ChainDepth; ++depth) {
        engine::SceneObject& o = scene.CreateObject("link", parent);
        links.push_back(&o);
        parent = &o.transform();
      }
      doomed.insert(doomed.end(), links.rbegin(), links.rend());
    }
    return doomed;
  }
  engine::SceneObject& parent = scene.CreateObject("parent");
  for (int i = 0; i < count; ++i) doomed.push_back(&scene.CreateObject("bit", &parent.transform()));
  if (layout == Layout::SiblingsShuffled) std::shuffle(doomed.begin(), doomed.end(), std::mt19937(1));
  return doomed;
}

// Milliseconds of the frame that frees `count` objects destroyed in `layout`; false when some
// were left.
bool TimeOneFrame(Layout layout, int count, double& milliseconds) {
  engine::Scene scene;
  for (engine::SceneObject* o : Build(scene, layout, count)) scene.Destroy(*o);
  const auto start = std::chrono::steady_clock::now();
  scene.RunFrame(1.0f / 60.0f);
  milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return scene.objectCount() <= 1;
}

void BM_DestroyInOneFrame(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  double full = 0, quarter = 0;
  for (auto _ : state) {
    double fullOnce = 0, quarterOnce = 0;
    if (!TimeOneFrame(layout, ObjectCount, fullOnce) || !TimeOneFrame(layout, ObjectCount / 4, quarterOnce)) {
      state.SkipWithError("objects were left");
      return;
    }
    full += fullOnce;
    quarter += quarterOnce;
  }
  const double frames = static_cast<double>(state.iterations());
  bench_support::AtMost(state, "frame_ms_16000", full / frames, MostMilliseconds);
  bench_support::AtMost(state, "growth_for_4x_objects", full / quarter, MostGrowthForFourTimesTheObjects);
}
BENCHMARK(BM_DestroyInOneFrame)
    ->Arg(static_cast<int>(Layout::SiblingsInOrder))
    ->Arg(static_cast<int>(Layout::SiblingsShuffled))
    ->Arg(static_cast<int>(Layout::ChainsDeepestFirst))
    ->Unit(benchmark::kMillisecond);

}  // namespace
