// Physics step cost of our layer against a bare Bullet world built the same way, and the
// cost and heap use of the overlap-sphere query the attraction runs every step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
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

namespace {

using engine::Vector3;
namespace pi = engine::physics_internal;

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

constexpr float Step = 0.02f;
constexpr float GroundSize = 40;
constexpr float GroundThickness = 0.2f;

// The scene both worlds are built from: bits on a grid resting on the ground, a few triggers.
struct BitSpec {
  Vector3 position;
  float size;
  bool sphere;
};
struct TriggerSpec {
  Vector3 position, size;
};

std::vector<BitSpec> Bits(int count) {
  engine::Random::InitState(3);
  std::vector<BitSpec> bits;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    float size = engine::Random::Range(0.05f, 0.1f);
    bool sphere = i % 3 == 0;
    Vector3 p{0.11f * static_cast<float>(i % side - side / 2), size * 0.5f,
              0.11f * static_cast<float>(i / side - side / 2)};
    bits.push_back({p, size, sphere});
  }
  return bits;
}

std::vector<TriggerSpec> Triggers() {
  return {{{-1, 0.1f, -1}, {0.6f, 0.4f, 0.6f}},
          {{1, 0.1f, 1}, {0.6f, 0.4f, 0.6f}},
          {{0, 0.1f, 0}, {0.3f, 0.4f, 0.3f}},
          {{1, 0.1f, -1}, {0.6f, 0.4f, 0.6f}}};
}

// Our layer: a scene with a physics world.
struct OurWorld {
  engine::Scene scene;
  engine::PhysicsWorld& world = scene.AddSystem<engine::PhysicsWorld>();
  std::vector<engine::Rigidbody*> bodies;

  explicit OurWorld(int count) {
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
    for (const BitSpec& b : Bits(count)) {
      auto& o = scene.CreateObject("Bit");
      o.transform().SetPosition(b.position);
      if (b.sphere)
        o.AddComponent<engine::SphereCollider>().SetRadius(b.size * 0.5f);
      else
        o.AddComponent<engine::BoxCollider>().SetSize({b.size, b.size, b.size});
      bodies.push_back(&o.AddComponent<engine::Rigidbody>());
    }
    StepOnce();
  }
  void WakeAll() {
    for (auto* b : bodies) b->WakeUp();
  }
  void StepOnce() { world.OnPhysicsStep(scene, Step); }
};

// Bare Bullet with the same configuration, shapes, units, body settings and stepping.
struct BareWorld {
  pi::CollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> bodies;

  explicit BareWorld(int count) {
    world.setGravity(pi::ToBullet(Vector3{0, engine::PhysicsWorld::DefaultGravity, 0}));
    AddStatic({0, -GroundThickness * 0.5f, 0}, {GroundSize, GroundThickness, GroundSize}, false);
    for (const TriggerSpec& t : Triggers()) AddStatic(t.position, t.size, true);
    for (const BitSpec& b : Bits(count)) {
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
      world.addRigidBody(body.get());
      bodies.push_back(body.get());
      objects.push_back(std::move(body));
    }
    StepOnce();
  }
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void AddStatic(Vector3 position, Vector3 size, bool trigger) {
    shapes.push_back(std::make_unique<btBoxShape>(pi::ToBullet(size * 0.5f)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(pi::ToBullet(position, engine::Quaternion::identity()));
    if (trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  void WakeAll() {
    for (auto* b : bodies) b->activate(true);
  }
  void StepOnce() { world.stepSimulation(Step, 0); }
};

template <class World>
double TimedStep(World& w) {
  w.WakeAll();  // keep the whole pile simulated, in both worlds alike
  auto start = std::chrono::steady_clock::now();
  w.StepOnce();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Alternates one step of each world per iteration, so machine noise hits both alike.
void BM_PhysicsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OurWorld ours(count);
  BareWorld bare(count);
  double oursSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    double a = TimedStep(ours);
    double b = TimedStep(bare);
    oursSeconds += a;
    bareSeconds += b;
    state.SetIterationTime(a + b);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / n * 1e6;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["ratio"] = bareSeconds > 0 ? oursSeconds / bareSeconds : 0;
}
BENCHMARK(BM_PhysicsStep)->Arg(250)->Arg(1000)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
  OurWorld ours(1000);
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
  state.counters["allocations_per_query"] = static_cast<double>(HeapAllocations() - allocationsBefore) / n;
  state.counters["colliders_per_query"] = static_cast<double>(found) / n;
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

}  // namespace
