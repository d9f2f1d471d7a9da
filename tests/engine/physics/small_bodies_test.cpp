/*
 * Checks bodies of about 0.05 to 0.15 units, where small errors in contact handling show most. The
 * scenes cover resting without drift, falling onto thin ground, passing through an ignored layer
 * into a trigger, and repeating a simulation exactly. Most build on the shared fixture, while the
 * determinism test has SimulatePile create a complete scene of its own for each run. The random
 * generator is global, so it has to be seeded before a scene draws its values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/random.hpp"
#include "physics_fixture.hpp"

namespace physics_test {
namespace {

using engine::Quaternion;

TEST_F(PhysicsTest, ThreeHundredSmallBitsRestingOnTheGroundStayPutAndFallAsleep) {
  Ground(0, 0.2f, 30);
  std::vector<engine::SceneObject*> bits;
  std::vector<Vector3> start;
  for (int i = 0; i < 300; ++i) {
    // The size cycles through six values from 0.05 to 0.1: i = 0 gives 0.05, i = 3 gives 0.08.
    float size = 0.05f + 0.05f * static_cast<float>(i % 6) / 5.0f;
    // Integer division makes a grid of 30 columns and 10 rows, 0.3 apart. The largest bit is 0.1
    // wide, so neighbours can't touch and each rests on the ground alone.
    Vector3 p{-4.5f + 0.3f * static_cast<float>(i % 30), 0, -1.5f + 0.3f * static_cast<float>(i / 30)};
    engine::SceneObject* bit;
    if (i % 2 == 0) {
      p.y = size * 0.5f;
      bit = &BoxBit(p, size, "Bit" + std::to_string(i));
      // Only the turn about the vertical axis varies, so every box still lies flat on its face.
      bit->transform().SetEulerAngles({0, static_cast<float>(i * 7 % 90), 0});
    } else {
      p.y = size * 0.5f;
      bit = &SphereBit(p, size * 0.5f, "Bit" + std::to_string(i));
    }
    bits.push_back(bit);
    start.push_back(p);
  }
  Seconds(10);
  float worst = 0;
  int awake = 0;
  for (size_t i = 0; i < bits.size(); ++i) {
    worst = std::max(worst, Vector3::Distance(Pos(*bits[i]), start[i]));
    // A bool adds 0 or 1, so this counts the bits still awake.
    awake += !Body(*bits[i]).IsSleeping();
  }
  EXPECT_LT(worst, 0.001f);
  EXPECT_EQ(awake, 0);
}

TEST_F(PhysicsTest, BitsDroppedFromOneUnitNeverTunnelThroughAThinGround) {
  Ground(0, 0.05f, 30);
  engine::Random::InitState(7);
  std::vector<engine::SceneObject*> bits;
  for (int i = 0; i < 200; ++i) {
    float size = engine::Random::Range(0.05f, 0.15f);
    Vector3 p{engine::Random::Range(-5.0f, 5.0f), 1.0f + engine::Random::Range(0.0f, 0.5f),
              engine::Random::Range(-5.0f, 5.0f)};
    auto& bit = i % 3 == 0 ? SphereBit(p, size * 0.5f) : BoxBit(p, size);
    bit.transform().SetRotation(Quaternion::Euler(
        engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f)));
    bits.push_back(&bit);
  }
  Seconds(3);
  int below = 0;
  // The ground's top is at 0, so a centre below 0 means that the bit has sunk at least halfway in
  // or gone through.
  for (auto* bit : bits) below += Pos(*bit).y < 0;
  EXPECT_EQ(below, 0);
}

TEST_F(PhysicsTest, BitOnALayerThatIgnoresTheGroundFallsThroughIntoATriggerBelowOnce) {
  Ground(0, 0.05f);
  auto& catcher = TriggerBox({0, -1, 0}, {2, 0.5f, 2}, "Catcher");
  // A floor inside the catcher keeps the bit there, so a flicker would show as repeats.
  auto& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition({0, -1.1f, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize({2, 0.05f, 2});
  auto& log = catcher.AddComponent<ContactLog>();
  auto& resting = BoxBit({0.5f, 0.04f, 0}, 0.08f, "Resting");
  auto& falling = BoxBit({0, 0.04f, 0}, 0.08f, "Falling");
  falling.SetLayer(Layer("ObjectInHole"));
  Seconds(4);
  EXPECT_EQ(log.Count("TriggerEnter"), 1);
  EXPECT_EQ(log.Count("TriggerExit"), 0);
  ASSERT_FALSE(log.entries.empty());
  EXPECT_EQ(log.entries[0].other, "Falling");
  // The floor's centre at -1.1, plus half its thickness 0.025, plus half the bit 0.04, puts the
  // resting bit at -1.035.
  EXPECT_NEAR(Pos(falling).y, -1.1f + 0.025f + 0.04f, 3e-3f);
  EXPECT_NEAR(Pos(resting).y, 0.04f, 1e-3f);
}

// Poses of a pile of bits after `steps` physics steps, as raw bytes.
std::vector<float> SimulatePile(int steps) {
  engine::Scene s;
  s.AddSystem<engine::PhysicsWorld>();
  auto& ground = s.CreateObject("Ground");
  ground.transform().SetPosition({0, -0.1f, 0});
  ground.AddComponent<engine::BoxCollider>().SetSize({10, 0.2f, 10});
  // Seeding on every call restarts the sequence, so two calls place their bits identically.
  engine::Random::InitState(42);
  std::vector<engine::SceneObject*> bits;
  for (int i = 0; i < 120; ++i) {
    auto& bit = s.CreateObject("Bit");
    // i / 10 is integer division: twelve layers of ten bits, 0.08 apart, from height 0.1 up to
    // 0.98.
    bit.transform().SetPosition({engine::Random::Range(-0.5f, 0.5f), 0.1f + 0.08f * static_cast<float>(i / 10),
                                 engine::Random::Range(-0.5f, 0.5f)});
    if (i % 2)
      bit.AddComponent<engine::SphereCollider>().SetRadius(0.03f);
    else
      bit.AddComponent<engine::BoxCollider>().SetSize({0.06f, 0.06f, 0.06f});
    auto& rb = bit.AddComponent<engine::Rigidbody>();
    if (i % 5 == 0) rb.AddForce({0.5f, 0, 0.2f}, engine::ForceMode::Impulse);
    bits.push_back(&bit);
  }
  // A frame as long as the fixed time step is meant to run one physics step, which makes frames
  // and steps the same count.
  for (int i = 0; i < steps; ++i) s.RunFrame(s.time.fixedDeltaTime);
  std::vector<float> out;
  for (auto* bit : bits) {
    Vector3 p = bit->transform().position();
    Quaternion q = bit->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, SameSceneAndInputsGiveBitIdenticalPosesAfterAThousandSteps) {
  std::vector<float> a = SimulatePile(1000);
  std::vector<float> b = SimulatePile(1000);
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats: 0 and -0 would count as different here,
  // though == calls them equal.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // The pile really moved: this is not a frozen scene.
  std::vector<float> early = SimulatePile(1);
  // Both vectors hold seven floats for each of the 120 bits whatever the step count, so a's size
  // is valid for early too.
  EXPECT_NE(std::memcmp(a.data(), early.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace physics_test
