// Physics costs of our layer against a bare Bullet world holding the same bodies, built and
// stepped the same way. The two worlds step in turns inside one run, so machine noise hits both
// alike and the ratios hold on a busy machine. Resting bits awake and asleep, a pile, the first
// step after bits appear, re-enabling pooled bits, and the overlap-sphere query.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision_configuration.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene.hpp"
#include "support/alloc_counter.hpp"
#include "support/target.hpp"

namespace {

using engine::Vector3;
namespace pi = engine::physics_internal;
using Clock = std::chrono::steady_clock;

// Bullet allocates through its own hooks, not operator new; count those too.
std::atomic<uint64_t> g_bulletAllocations{0};
void* CountingAlloc(size_t size) {
  g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }
const bool g_hooked = [] {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  return true;
}();
uint64_t HeapAllocations() { return bench_support::AllocationCount() + g_bulletAllocations.load(); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr float Step = 0.02f;
constexpr float GroundSize = 40;
constexpr float GroundThickness = 0.2f;
constexpr int TargetBits = 1000;
// Steps allowed for resting bits to fall asleep; Bullet needs two seconds of rest.
constexpr int SettleSteps = 400;

// The scene both worlds are built from: bits resting on the ground or piled up, a few triggers.
struct BitSpec {
  Vector3 position;
  float size;
  bool sphere;
};
struct TriggerSpec {
  Vector3 position, size;
};

std::vector<BitSpec> Grid(int count, Vector3 offset, float spacing, int side, int layersPerColumn) {
  engine::Random::InitState(3);
  std::vector<BitSpec> bits;
  for (int i = 0; i < count; ++i) {
    const float size = engine::Random::Range(0.05f, 0.1f);
    const int column = i / layersPerColumn, layer = i % layersPerColumn;
    const Vector3 p{spacing * static_cast<float>(column % side - side / 2),
                    size * 0.5f + spacing * static_cast<float>(layer),
                    spacing * static_cast<float>(column / side - side / 2)};
    bits.push_back({p + offset, size, i % 3 == 0});
  }
  return bits;
}

int SideFor(int columns) { return static_cast<int>(std::ceil(std::sqrt(static_cast<float>(columns)))); }

// One layer of bits on a grid, each resting on the ground.
std::vector<BitSpec> RestingBits(int count, Vector3 offset = {}) {
  return Grid(count, offset, 0.11f, SideFor(count), 1);
}

// Columns ten bits high, close enough to topple onto each other.
std::vector<BitSpec> PiledBits(int count) {
  constexpr int Height = 10;
  return Grid(count, {0, 0.05f, 0}, 0.105f, SideFor(count / Height), Height);
}

std::vector<TriggerSpec> Triggers() {
  return {{{-1, 0.1f, -1}, {0.6f, 0.4f, 0.6f}},
          {{1, 0.1f, 1}, {0.6f, 0.4f, 0.6f}},
          {{0, 0.1f, 0}, {0.3f, 0.4f, 0.3f}},
          {{1, 0.1f, -1}, {0.6f, 0.4f, 0.6f}}};
}

// Our layer: a scene with a physics world. The ground and triggers enter first, as in the bare world.
struct OurWorld {
  engine::Scene scene;
  engine::PhysicsWorld& world = scene.AddSystem<engine::PhysicsWorld>();
  std::vector<engine::Rigidbody*> bodies;
  std::vector<engine::SceneObject*> bits;

  OurWorld() {
    auto& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -GroundThickness * 0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({GroundSize, GroundThickness, GroundSize});
    for (const TriggerSpec& t : Triggers()) {
      auto& o = scene.CreateObject("Trigger");
      o.transform().SetPosition(t.position);
      auto& box = o.AddComponent<engine::BoxCollider>();
      box.SetSize(t.size);
      box.SetIsTrigger(true);
    }
    StepOnce();
  }
  // Creates the bits' objects; they enter the world at the next step.
  void AddBits(const std::vector<BitSpec>& specs) {
    for (const BitSpec& b : specs) {
      auto& o = scene.CreateObject("Bit");
      o.transform().SetPosition(b.position);
      if (b.sphere)
        o.AddComponent<engine::SphereCollider>().SetRadius(b.size * 0.5f);
      else
        o.AddComponent<engine::BoxCollider>().SetSize({b.size, b.size, b.size});
      bodies.push_back(&o.AddComponent<engine::Rigidbody>());
      bits.push_back(&o);
    }
  }
  void WakeAll() {
    for (auto* b : bodies) b->WakeUp();
  }
  int Awake() const {
    int n = 0;
    for (auto* b : bodies) n += !b->IsSleeping();
    return n;
  }
  void StepOnce() { world.OnPhysicsStep(scene, Step); }
};

// Bare Bullet with the same configuration, shapes, units, object settings and stepping.
struct BareWorld {
  pi::CollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;

  BareWorld() {
    world.setGravity(pi::ToBullet(Vector3{0, engine::PhysicsWorld::DefaultGravity, 0}));
    AddStatic({0, -GroundThickness * 0.5f, 0}, {GroundSize, GroundThickness, GroundSize}, false);
    for (const TriggerSpec& t : Triggers()) AddStatic(t.position, t.size, true);
    StepOnce();
  }
  ~BareWorld() {
    for (auto& o : objects)
      if (o->getBroadphaseHandle()) world.removeCollisionObject(o.get());
  }
  // A static collider sleeps; a trigger never pushes and never sleeps.
  void AddStatic(Vector3 position, Vector3 size, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(pi::ToBullet(size * 0.5f)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(pi::ToBullet(position, engine::Quaternion::identity()));
    if (trigger) {
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      o->setActivationState(DISABLE_DEACTIVATION);
    } else {
      o->setActivationState(ISLAND_SLEEPING);
    }
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  // Builds the bits' bodies without adding them to the world.
  std::vector<btRigidBody*> MakeBits(const std::vector<BitSpec>& specs) {
    std::vector<btRigidBody*> made;
    for (const BitSpec& b : specs) {
      if (b.sphere)
        shapes.push_back(std::make_unique<btSphereShape>(b.size * 0.5f * pi::UnitScale));
      else
        shapes.push_back(std::make_unique<btBoxShape>(pi::ToBullet(Vector3{b.size, b.size, b.size} * 0.5f)));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
      info.m_startWorldTransform = pi::ToBullet(b.position, engine::Quaternion::identity());
      auto body = std::make_unique<btRigidBody>(info);
      body->setSleepingThresholds(pi::SleepLinearThreshold, pi::SleepAngularThreshold);
      body->setDamping(0, pi::DampingFor(0.05f, Step));
      pi::ConfigureContinuousCollision(*body, *shapes.back());
      made.push_back(body.get());
      objects.push_back(std::move(body));
    }
    return made;
  }
  void AddBits(const std::vector<BitSpec>& specs) {
    for (btRigidBody* body : MakeBits(specs)) {
      world.addRigidBody(body);
      bodies.push_back(body);
    }
  }
  void WakeAll() {
    for (auto* b : bodies) b->activate(true);
  }
  int Awake() const {
    int n = 0;
    for (auto* b : bodies) n += b->isActive();
    return n;
  }
  void StepOnce() { world.stepSimulation(Step, 0); }
};

template <class World>
double TimedStep(World& w, bool wake) {
  if (wake) w.WakeAll();
  auto start = Clock::now();
  w.StepOnce();
  return Seconds(Clock::now() - start);
}

// Both worlds holding the same bits.
struct SideBySide {
  OurWorld ours;
  BareWorld bare;
  explicit SideBySide(const std::vector<BitSpec>& bits) {
    ours.AddBits(bits);
    bare.AddBits(bits);
  }
  // Untimed steps of both: `steps` of them, or fewer once every bit in both sleeps.
  void Run(int steps, bool untilAsleep) {
    for (int i = 0; i < steps && !(untilAsleep && ours.Awake() == 0 && bare.Awake() == 0); ++i) {
      ours.StepOnce();
      bare.StepOnce();
    }
  }
};

// The time each world took over a benchmark's iterations; an iteration counts both.
struct Timings {
  double ours = 0, bare = 0;
  void Add(benchmark::State& state, double oursSeconds, double bareSeconds) {
    ours += oursSeconds;
    bare += bareSeconds;
    state.SetIterationTime(oursSeconds + bareSeconds);
  }
  double Ratio() const { return bare > 0 ? ours / bare : 0; }
  // Both times per iteration, in microseconds.
  void Report(benchmark::State& state) const {
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
  }
};

// Steps both worlds in turns and reports both times and their ratio, with the target at 1,000 bits.
void CompareSteps(benchmark::State& state, SideBySide& worlds, bool wake, const char* target, double limit) {
  Timings timings;
  for (auto _ : state) {
    const double a = TimedStep(worlds.ours, wake);
    timings.Add(state, a, TimedStep(worlds.bare, wake));
  }
  timings.Report(state);
  state.counters["awake_bits"] = worlds.ours.Awake();
  state.counters["bare_awake_bits"] = worlds.bare.Awake();
  const double ratio = timings.Ratio();
  if (state.range(0) == TargetBits)
    bench_support::AtMost(state, target, ratio, limit);
  else
    state.counters["ratio"] = ratio;
}

// Resting bits kept awake, so the whole layer is simulated every step.
void BM_StepAwake(benchmark::State& state) {
  SideBySide worlds(RestingBits(static_cast<int>(state.range(0))));
  CompareSteps(state, worlds, true, "ratio_awake", 1.10);
}
BENCHMARK(BM_StepAwake)->Arg(250)->Arg(TargetBits)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same bits once they have fallen asleep: the normal state of a level.
void BM_StepAsleep(benchmark::State& state) {
  SideBySide worlds(RestingBits(static_cast<int>(state.range(0))));
  worlds.Run(SettleSteps, true);
  CompareSteps(state, worlds, false, "ratio_asleep", 1.10);
}
BENCHMARK(BM_StepAsleep)->Arg(250)->Arg(TargetBits)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Columns of bits toppling onto each other: many contacts, all moving.
void BM_StepPiled(benchmark::State& state) {
  SideBySide worlds(PiledBits(static_cast<int>(state.range(0))));
  worlds.Run(25, false);  // the columns start to fall
  CompareSteps(state, worlds, true, "ratio_piled", 1.15);
}
BENCHMARK(BM_StepPiled)->Arg(TargetBits)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 bits appear at once: our first step (which builds them) against the bare world adding
// the same bodies and stepping.
void BM_FirstStepAfterBitsAppear(benchmark::State& state) {
  const auto bits = RestingBits(TargetBits);
  Timings timings;
  for (auto _ : state) {
    auto ours = std::make_unique<OurWorld>();
    auto bare = std::make_unique<BareWorld>();
    ours->AddBits(bits);
    auto start = Clock::now();
    ours->StepOnce();
    const double a = Seconds(Clock::now() - start);
    start = Clock::now();
    bare->AddBits(bits);
    bare->StepOnce();
    timings.Add(state, a, Seconds(Clock::now() - start));
  }
  timings.Report(state);
  bench_support::AtMost(state, "ratio_first_step", timings.Ratio(), 2.0);
}
BENCHMARK(BM_FirstStepAfterBitsAppear)->UseManualTime()->Unit(benchmark::kMillisecond);

// 300 pooled bits enabled again beside 1,000 sleeping ones, then disabled again (not counted).
// Enabling allocates nothing; the step that takes them in allocates no more than the bare world
// adding its kept bodies again (Bullet's broadphase entries for bodies that join).
void BM_ReenablePooledBits(benchmark::State& state) {
  constexpr int Pooled = 300;
  const auto resting = RestingBits(TargetBits);
  const auto pooled = RestingBits(Pooled, {3, 0, 0});
  SideBySide worlds(resting);
  OurWorld& ours = worlds.ours;
  BareWorld& bare = worlds.bare;
  ours.AddBits(pooled);
  std::vector<btRigidBody*> barePooled = bare.MakeBits(pooled);
  worlds.Run(SettleSteps, true);
  const size_t first = static_cast<size_t>(TargetBits);
  for (size_t i = first; i < ours.bits.size(); ++i) ours.bits[i]->SetActive(false);
  ours.scene.RunFrame(Step);

  uint64_t enableAllocations = 0, stepAllocations = 0, bareAllocations = 0;
  Timings timings;
  for (auto _ : state) {
    uint64_t before = HeapAllocations();
    auto start = Clock::now();
    for (size_t i = first; i < ours.bits.size(); ++i) {
      ours.bits[i]->transform().SetPosition(pooled[i - first].position);
      ours.bits[i]->SetActive(true);
    }
    enableAllocations += HeapAllocations() - before;
    before = HeapAllocations();
    ours.StepOnce();
    const double a = Seconds(Clock::now() - start);
    stepAllocations += HeapAllocations() - before;

    before = HeapAllocations();
    start = Clock::now();
    for (size_t i = 0; i < barePooled.size(); ++i) {
      barePooled[i]->setWorldTransform(pi::ToBullet(pooled[i].position, engine::Quaternion::identity()));
      bare.world.addRigidBody(barePooled[i]);
    }
    bare.StepOnce();
    timings.Add(state, a, Seconds(Clock::now() - start));
    bareAllocations += HeapAllocations() - before;

    // Back to the pool, not timed.
    for (size_t i = first; i < ours.bits.size(); ++i) ours.bits[i]->SetActive(false);
    ours.scene.RunFrame(Step);  // a whole frame, so the scene tidies its lists as in play
    for (btRigidBody* body : barePooled) bare.world.removeRigidBody(body);
    bare.StepOnce();
  }
  timings.Report(state);
  const double perBit = static_cast<double>(state.iterations()) * Pooled;
  bench_support::AtMost(state, "allocs_per_reenable", static_cast<double>(enableAllocations) / perBit, 0);
  bench_support::AtMost(state, "step_allocs_per_bit", static_cast<double>(stepAllocations) / perBit,
                        static_cast<double>(bareAllocations) / perBit);
}
BENCHMARK(BM_ReenablePooledBits)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
  OurWorld ours;
  ours.AddBits(RestingBits(TargetBits));
  for (int i = 0; i < 50; ++i) ours.StepOnce();
  engine::Collider* buffer[50];
  engine::Random::InitState(11);
  std::vector<Vector3> centres;
  for (int i = 0; i < 256; ++i)
    centres.push_back({engine::Random::Range(-1.7f, 1.7f), 0.05f, engine::Random::Range(-1.7f, 1.7f)});
  size_t next = 0;
  int64_t found = 0;
  const uint64_t allocationsBefore = HeapAllocations();
  for (auto _ : state) {
    int n = ours.world.OverlapSphere(centres[next], 0.3f, buffer, 50, -1);
    next = (next + 1) % centres.size();
    found += n;
    benchmark::DoNotOptimize(buffer);
  }
  const double n = static_cast<double>(state.iterations());
  bench_support::AtMost(state, "allocations_per_query", static_cast<double>(HeapAllocations() - allocationsBefore) / n,
                        0);
  state.counters["colliders_per_query"] = static_cast<double>(found) / n;
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
