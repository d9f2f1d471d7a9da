// Making 300 bits by instantiating a 300-object template and destroying it, against spawning
// 300 pooled bits and despawning them. The bits are real bodies with colliders in a physics
// world, resting on a ground. Each round runs a frame while the bits are out and one after they
// are gone, so first runs, the physics step that takes them in and deferred destruction are
// counted where they happen. BM_PoolVsInstantiate interleaves both in one run (target: pooling at
// least 10x faster).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/register_physics_components.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/scene/scene.hpp"
#include "support/target.hpp"

namespace {

constexpr int BitCount = 300;

// Stand-ins for the bit's renderer and stopper, with the fields a template sets on them.
struct BenchRenderer : engine::Component {
  std::string MaterialName = "Default";
  engine::Color Tint;
  bool CastShadows = true;
};
struct BenchStopper : engine::Component {
  engine::Rigidbody* body = nullptr;
  bool movedOnce = false;
  void Awake() override { body = GetComponent<engine::Rigidbody>(); }
  void OnEnable() override { movedOnce = false; }
};

// Bits spread on a 10 x 10 grid three layers high, as the template lays them out.
engine::Vector3 BitPosition(int i) {
  return {0.1f * static_cast<float>(i % 10), 0.1f * static_cast<float>(i / 100),
          0.1f * static_cast<float>((i / 10) % 10)};
}

nlohmann::json BitNode(int i) {
  const double size = 0.05 + 0.0003 * i;
  const engine::Vector3 p = BitPosition(i);
  return {{"name", "Bit"},
          {"tag", "PluxoObject"},
          {"layer", 9},
          {"position", {p.x, p.y, p.z}},
          {"rotation", {0, 15 * (i % 24), 0}},
          {"scale", {size, size, size}},
          {"components",
           {{{"type", "Rigidbody"}, {"mass", 0.2}, {"isKinematic", i % 2 == 0}},
            {{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
            {{"type", "BenchRenderer"}, {"MaterialName", "Piece" + std::to_string(i % 4)}, {"Tint", "#FF8800"}},
            {{"type", "BenchStopper"}}}}};
}

// A piece of 300 objects: a root and 299 bits.
const engine::ObjectTemplate& PieceTemplate() {
  static const engine::ObjectTemplate piece = [] {
    nlohmann::json root = {{"name", "Piece"}, {"children", nlohmann::json::array()}};
    for (int i = 1; i < BitCount; ++i) root["children"].push_back(BitNode(i));
    return engine::ObjectTemplate("Bench/Piece300", root);
  }();
  return piece;
}

void RegisterBit() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("BenchRenderer")) return;
  engine::RegisterPhysicsComponents();
  registry.Register<BenchRenderer>("BenchRenderer")
      .Field("MaterialName", &BenchRenderer::MaterialName)
      .Field("Tint", &BenchRenderer::Tint)
      .Field("CastShadows", &BenchRenderer::CastShadows);
  registry.Register<BenchStopper>("BenchStopper");
  // The pooled bit is the same node as a data template of its own, in a scratch asset folder.
  struct ScratchAssets {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pluxo-bench-assets-" + std::to_string(::getpid()));
    ScratchAssets() {
      std::filesystem::create_directories(folder / "Bench");
      std::ofstream(folder / "Bench" / "Bit.json") << BitNode(0).dump();
    }
    ~ScratchAssets() { std::filesystem::remove_all(folder); }
  };
  static const ScratchAssets assets;
  const std::filesystem::path& root = assets.folder;
  engine::AssetDatabase::Instance().SetRoot(root);
}

// A scene with a physics world and a ground under the bits.
struct BitScene {
  engine::Scene scene;
  BitScene() {
    scene.AddSystem<engine::PhysicsWorld>();
    auto& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.1f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 0.2f, 20});
  }
};

// Times making 300 bits, the frame that takes them into the world, removing them and the frame
// where destruction finishes.
class Rounds {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Rounds(engine::Scene& scene) : _scene(scene) {}

  template <class Make, class Remove>
  double Round(Make&& make, Remove&& remove) {
    auto start = Clock::now();
    make();
    _scene.RunFrame(1.0f / 50.0f);
    remove();
    _scene.RunFrame(1.0f / 50.0f);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  }

 private:
  engine::Scene& _scene;
};

struct InstantiateSide {
  engine::Scene& scene;
  engine::SceneObject* piece = nullptr;
  void Make() {
    piece = engine::AssetDatabase::Instance().Instantiate(PieceTemplate());
    benchmark::DoNotOptimize(piece);
  }
  void Remove() {
    if (piece) scene.Destroy(*piece);
  }
};

// The bits go under a piece, as a level fills its pieces.
struct PoolSide {
  engine::Scene& scene;
  engine::ObjectPool& pool = engine::ObjectPool::Create(scene);
  engine::Transform& piece = scene.CreateObject("Piece").transform();
  std::vector<engine::SceneObject*> lent;

  explicit PoolSide(engine::Scene& s) : scene(s) {
    pool.Prewarm("Bench/Bit", BitCount);
    lent.reserve(BitCount);
  }
  void Make() {
    lent.clear();
    for (int i = 0; i < BitCount; ++i)
      lent.push_back(pool.Spawn("Bit", BitPosition(i), engine::Quaternion::identity(), &piece));
  }
  void Remove() {
    for (engine::SceneObject* bit : lent)
      if (bit) pool.Despawn(*bit);
  }
};

void BM_InstantiateTemplate300(benchmark::State& state) {
  RegisterBit();
  BitScene bits;
  engine::Scene& scene = bits.scene;
  Rounds rounds(scene);
  InstantiateSide side{scene};
  for (auto _ : state) state.SetIterationTime(rounds.Round([&] { side.Make(); }, [&] { side.Remove(); }) * 1e-6);
  state.counters["objects_left"] = static_cast<double>(scene.objectCount());
}
BENCHMARK(BM_InstantiateTemplate300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SpawnDespawnPooled300(benchmark::State& state) {
  RegisterBit();
  BitScene bits;
  engine::Scene& scene = bits.scene;
  Rounds rounds(scene);
  PoolSide side(scene);
  for (auto _ : state) state.SetIterationTime(rounds.Round([&] { side.Make(); }, [&] { side.Remove(); }) * 1e-6);
  state.counters["resting"] = side.pool.RestingCount("Bit");
}
BENCHMARK(BM_SpawnDespawnPooled300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both sides interleaved in one scene and one run, so the ratio does not depend on how busy
// the machine was during either benchmark above.
void BM_PoolVsInstantiate(benchmark::State& state) {
  RegisterBit();
  BitScene bits;
  engine::Scene& scene = bits.scene;
  Rounds rounds(scene);
  InstantiateSide instantiateSide{scene};
  PoolSide poolSide(scene);
  double instantiate = 0, pooled = 0;
  for (auto _ : state) {
    const double a = rounds.Round([&] { instantiateSide.Make(); }, [&] { instantiateSide.Remove(); });
    const double b = rounds.Round([&] { poolSide.Make(); }, [&] { poolSide.Remove(); });
    instantiate += a;
    pooled += b;
    state.SetIterationTime((a + b) * 1e-6);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["instantiate_us"] = instantiate / n;
  state.counters["pooled_us"] = pooled / n;
  bench_support::AtLeast(state, "ratio", pooled > 0 ? instantiate / pooled : 0, 10);
}
BENCHMARK(BM_PoolVsInstantiate)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
