// The ragdoll kid falling among 1,000 bits: the physics step with the kid's 11 bodies and 10
// joints against the same bits alone. The two scenes step in turns inside one run, so machine
// noise hits both alike. The bits are kept awake, as in a level's busiest moments; the kid is put
// back on its feet above them and let fall again every two seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"
#include "game/character/cocuk_adam_gameplay_type.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "support/target.hpp"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr float Step = 0.02f;
constexpr int Bits = 1000;
constexpr int Side = 32;             // bits on a 32 × 32 grid, 0.11 apart
constexpr int StepsPerFall = 100;    // the kid is stood up again every two seconds
constexpr float DropHeight = 0.25f;  // its feet above the bits' tops
constexpr double RatioLimit = 1.15;  // eleven jointed bodies may cost at most 15% over 1,000 bits

// A ground with 1,000 resting bits on it, and optionally the kid above their middle.
struct Arena {
  engine::Scene scene;
  engine::PhysicsWorld& world = scene.AddSystem<engine::PhysicsWorld>();
  std::vector<engine::Rigidbody*> bits;
  engine::SceneObject* anchor = nullptr;
  pluxo::CocukAdamGameplayType* kid = nullptr;

  explicit Arena(bool withKid) {
    auto& ground = scene.CreateObject("Ground");
    ground.SetLayer(8);
    ground.transform().SetPosition({0, -0.1f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({10, 0.2f, 10});
    engine::Random::InitState(3);
    for (int i = 0; i < Bits; ++i) {
      const float size = engine::Random::Range(0.05f, 0.1f);
      auto& o = scene.CreateObject("Bit");
      o.SetLayer(9);
      o.transform().SetPosition({0.11f * static_cast<float>(i % Side - Side / 2), size * 0.5f,
                                 0.11f * static_cast<float>(i / Side - Side / 2)});
      if (i % 3 == 0)
        o.AddComponent<engine::SphereCollider>().SetRadius(size * 0.5f);
      else
        o.AddComponent<engine::BoxCollider>().SetSize({size, size, size});
      bits.push_back(&o.AddComponent<engine::Rigidbody>());
    }
    if (withKid) {
      anchor = &scene.CreateObject("Anchor");
      engine::SceneObject* o = engine::AssetDatabase::Instance().Instantiate("Characters/Kid", &anchor->transform());
      kid = o ? o->GetComponent<pluxo::CocukAdamGameplayType>() : nullptr;
      if (kid) kid->Init();
    }
    for (int i = 0; i < 10; ++i) StepOnce();
  }
  // Stands the kid up above the bits and lets it fall.
  void Drop() {
    if (!kid) return;
    anchor->transform().SetPosition({0.05f, 0.1f + DropHeight + 0.07f, 0.05f});
    kid->Reset();
    StepOnce();
    kid->PlayLostAnim();
  }
  void StepOnce() {
    for (engine::Rigidbody* b : bits) b->WakeUp();
    world.OnPhysicsStep(scene, Step);
  }
  double TimedStep() {
    const auto start = Clock::now();
    StepOnce();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

void BM_RagdollAmongBits(benchmark::State& state) {
  pluxo::RegisterGameSceneComponents();
  Arena withKid(true), bitsAlone(false);
  if (!withKid.kid) {
    state.SkipWithError("Characters/Kid did not load");
    return;
  }
  double kidSeconds = 0, aloneSeconds = 0;
  int step = 0;
  for (auto _ : state) {
    if (step++ % StepsPerFall == 0) withKid.Drop();
    const double a = withKid.TimedStep();
    const double b = bitsAlone.TimedStep();
    kidSeconds += a;
    aloneSeconds += b;
    state.SetIterationTime(a + b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["with_kid_us"] = kidSeconds / n * 1e6;
  state.counters["bits_alone_us"] = aloneSeconds / n * 1e6;
  bench_support::AtMost(state, "ratio_ragdoll", aloneSeconds > 0 ? kidSeconds / aloneSeconds : 0, RatioLimit);
}
BENCHMARK(BM_RagdollAmongBits)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
