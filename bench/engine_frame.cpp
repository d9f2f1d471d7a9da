// One frame of a busy game scene: 1,000 scene objects in chains five deep, each with a per-frame
// component, 500 running frame tasks and the chain roots moving every frame; 500 bits as bodies
// on a ground, pulled each physics step towards a kinematic hole that circles over them (as the
// game's attraction does); 200 looping tweens. Measures the engine's own time per frame and the
// heap allocations of a steady frame (target 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

constexpr int ObjectCount = 1000;
constexpr int Depth = 5;
constexpr int TaskCount = 500;
constexpr int BitCount = 500;
constexpr int TweenCount = 200;
constexpr float Frame = 1.0f / 60.0f;

struct Ticker : engine::Component {
  bool moves = false;
  int ticks = 0;
  void Update() override {
    ++ticks;
    if (moves) transform().Translate({0, 0, 0.01f}, engine::Space::World);
  }
};

// Circles over the bits and pulls those within reach towards itself.
struct Hole : engine::Component {
  engine::PhysicsWorld* world = nullptr;
  engine::Collider* found[64] = {};
  float angle = 0;
  int pulled = 0;
  void FixedUpdate() override {
    angle += 0.02f;
    transform().SetPosition({std::cos(angle), 0.05f, std::sin(angle)});
    const engine::Vector3 centre = transform().position();
    const int n = world->OverlapSphere(centre, 0.4f, found, 64);
    for (int i = 0; i < n; ++i)
      if (engine::Rigidbody* body = found[i]->attachedRigidbody(); body && !body->isKinematic()) {
        body->AddForce((centre - found[i]->transform().position()) * 0.5f);
        ++pulled;
      }
  }
};

engine::FrameTask CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await engine::NextFrame{};
  }
}

void AddBits(engine::Scene& scene, engine::PhysicsWorld& world) {
  auto& ground = scene.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.1f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({10, 0.2f, 10});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(BitCount))));
  for (int i = 0; i < BitCount; ++i) {
    auto& bit = scene.CreateObject("Bit");
    bit.transform().SetPosition(
        {0.11f * static_cast<float>(i % side - side / 2), 0.04f, 0.11f * static_cast<float>(i / side - side / 2)});
    bit.AddComponent<engine::BoxCollider>().SetSize({0.08f, 0.08f, 0.08f});
    bit.AddComponent<engine::Rigidbody>();
  }
  auto& hole = scene.CreateObject("Hole");
  hole.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& reach = hole.AddComponent<engine::SphereCollider>();
  reach.SetRadius(0.4f);
  reach.SetIsTrigger(true);
  hole.AddComponent<Hole>().world = &world;
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Scene scene;
  auto& world = scene.AddSystem<engine::PhysicsWorld>();
  scene.AddSystem<engine::TweenManager>();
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
  for (int i = 0; i < TweenCount; ++i)
    engine::TransformTweens::Move(tickers[static_cast<size_t>(i * Depth + 1)]->transform(), {0, 1, 0}, 0.75f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  AddBits(scene, world);
  // First runs, settling and any growth of the engine's lists happen before measuring.
  for (int i = 0; i < 300; ++i) scene.RunFrame(Frame);

  const uint64_t allocationsBefore = bench_support::AllocationCount();
  for (auto _ : state) scene.RunFrame(Frame);
  const uint64_t allocations = bench_support::AllocationCount() - allocationsBefore;

  bench_support::AtMost(state, "allocs_per_frame",
                        static_cast<double>(allocations) / static_cast<double>(state.iterations()), 0);
  state.counters["tasks_running"] = static_cast<double>(scene.tasks().runningCount());
  state.counters["bodies"] = world.objectCount();
  benchmark::DoNotOptimize(taskCounters.data());
  if (tickers.front()->ticks == 0) state.SkipWithError("components did not run");
  if (scene.FindObjectOfType<Hole>()->pulled == 0) state.SkipWithError("the hole pulled nothing");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
