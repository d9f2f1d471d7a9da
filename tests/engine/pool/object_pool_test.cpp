/*
 * Follows pooled objects through their cycle: Prewarm rests inactive instances under the pool's
 * own object, Spawn hands one out at a pose and parent, and Despawn takes it back. A bin is named
 * after the last part of the template's path, and Spawn and Despawn look it up by that short name,
 * so a test calls Prewarm before it expects an instance. Prewarm with a count of 0 makes the bin
 * alone, which leaves the first Spawn to build an instance. The fixture registers the templates
 * and creates a pool in the scene before each test.
 */
#include "engine/pool/object_pool.hpp"

#include <gtest/gtest.h>

#include "engine/assets/asset_database.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

// Counts its lifecycle calls, so reuse without re-creation shows.
struct Lifecycle : Component {
  int awakes = 0, enables = 0, disables = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Positions that pass through a parent's transform pick up rounding errors, so they are compared
// within a small distance.
bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; }

class ObjectPoolTest : public SceneTest {
 protected:
  // Points at a component in the scene, so it must not be used after the pool's object is
  // destroyed.
  ObjectPool* pool = nullptr;

  void SetUp() override {
    // The Mesh child lets a test see that an instance was built whole, and the Lifecycle component
    // shows whether it was built anew or reused.
    AssetDatabase::Instance().RegisterTemplate("LevelBits/Cube", [](SceneObject& root) {
      root.tag = "PluxoObject";
      root.AddComponent<Lifecycle>();
      root.scene().CreateObject("Mesh", &root.transform());
    });
    // The isRect flag marks a user interface object, which Despawn treats differently: it keeps
    // the local pose instead of the world pose.
    AssetDatabase::Instance().RegisterTemplate("Ui/Digit", [](SceneObject& root) { root.transform().isRect = true; });
    pool = &ObjectPool::Create(scene);
  }
  Transform& poolTransform() { return pool->transform(); }
};

TEST_F(ObjectPoolTest, PrewarmFillsABinNamedAfterTheTemplateWithRestingInstances) {
  EXPECT_EQ(pool->gameObject().name, "Poolkeep");
  EXPECT_EQ(ObjectPool::Instance(), pool);
  ASSERT_TRUE(pool->Prewarm("LevelBits/Cube", 3));
  EXPECT_TRUE(pool->HasBin("Cube"));
  EXPECT_FALSE(pool->HasBin("LevelBits/Cube"));
  EXPECT_EQ(pool->RestingCount("Cube"), 3);
  ASSERT_EQ(poolTransform().childCount(), 3);
  for (Transform* child : poolTransform().children()) {
    EXPECT_EQ(child->gameObject().name, "Cube");
    EXPECT_FALSE(child->gameObject().activeSelf());
  }
  // Prewarm tops up, it does not add on top.
  ASSERT_TRUE(pool->Prewarm("LevelBits/Cube", 2));
  EXPECT_EQ(pool->RestingCount("Cube"), 3);
}

// A failed Prewarm must not leave an empty bin behind, as a later Spawn would find the bin but
// have no template to grow it from.
TEST_F(ObjectPoolTest, PrewarmOfAMissingTemplateMakesNoBin) {
  LogCapture log;
  EXPECT_FALSE(pool->Prewarm("LevelBits/Nothing", 2));
  EXPECT_FALSE(pool->HasBin("Nothing"));
  EXPECT_TRUE(log.Contains("LevelBits/Nothing"));
}

TEST_F(ObjectPoolTest, SpawnReusesARestingInstanceActiveAtThePose) {
  pool->Prewarm("LevelBits/Cube", 1);
  SceneObject* resting = &poolTransform().GetChild(0)->gameObject();
  auto& parent = scene.CreateObject("Piece");
  // The parent is off the origin so that world and local poses differ: {1, 2, 3} taken as local
  // would end up at {1, 2, 13}.
  parent.transform().SetPosition({0, 0, 10});
  const Quaternion rotation = Quaternion::Euler(0, 90, 0);
  SceneObject* spawned = pool->Spawn("Cube", {1, 2, 3}, rotation, &parent.transform());
  ASSERT_EQ(spawned, resting);
  EXPECT_TRUE(spawned->activeInHierarchy());
  EXPECT_EQ(spawned->transform().parent(), &parent.transform());
  EXPECT_TRUE(Near(spawned->transform().position(), {1, 2, 3}));
  // Rotations are compared by where they turn the forward vector, since a quaternion and its
  // negative are the same rotation.
  EXPECT_TRUE(Near(spawned->transform().rotation() * Vector3::forward(), rotation * Vector3::forward()));
  EXPECT_EQ(pool->RestingCount("Cube"), 0);
  EXPECT_EQ(spawned->GetComponent<Lifecycle>()->awakes, 1);
}

TEST_F(ObjectPoolTest, AnEmptyBinGrowsFromItsTemplate) {
  pool->Prewarm("LevelBits/Cube", 0);
  EXPECT_TRUE(pool->HasBin("Cube"));
  SceneObject* a = pool->Spawn("Cube", {}, Quaternion::identity());
  SceneObject* b = pool->Spawn("Cube", {}, Quaternion::identity());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name, "Cube");
  // Without a parent argument the instance becomes a root object instead of staying under the
  // pool.
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(a->transform().childCount(), 1);
}

TEST_F(ObjectPoolTest, SpawnOfAnUnknownNameLogsAnErrorAndYieldsNothing) {
  LogCapture log;
  EXPECT_EQ(pool->Spawn("Sphere", {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(log.Count("No bin named \"Sphere\""), 1u);
}

TEST_F(ObjectPoolTest, DespawnDeactivatesAndKeepsTheWorldPose) {
  pool->Prewarm("LevelBits/Cube", 0);
  auto& piece = scene.CreateObject("Piece");
  piece.transform().SetPosition({0, 0, 20});
  // With the piece at z 20 and scaled by 2, the bit's local position is {0, 0.5, 0.5}. Despawn has
  // to work out a new local pose under the pool for the world position to stay the same.
  piece.transform().SetLocalScale({2, 2, 2});
  SceneObject* bit = pool->Spawn("Cube", {0, 1, 21}, Quaternion::Euler(0, 30, 0), &piece.transform());
  ASSERT_NE(bit, nullptr);
  auto* life = bit->GetComponent<Lifecycle>();
  const Vector3 world = bit->transform().position();
  ASSERT_TRUE(pool->Despawn(*bit));
  EXPECT_FALSE(bit->activeSelf());
  EXPECT_EQ(bit->transform().parent(), &poolTransform());
  EXPECT_TRUE(Near(bit->transform().position(), world));
  EXPECT_EQ(life->disables, 1);
  EXPECT_EQ(pool->RestingCount("Cube"), 1);
  // Back out again: the same object, enabled again, never re-created.
  EXPECT_EQ(pool->Spawn("Cube", {}, Quaternion::identity()), bit);
  EXPECT_EQ(life->awakes, 1);
  // Enabled once by each of the two spawns, while Awake ran only for the first.
  EXPECT_EQ(life->enables, 2);
}

// Resting instances keep their tag but are not found by it; spawned ones are, where they now are.
TEST_F(ObjectPoolTest, OnlySpawnedInstancesAreFoundByTag) {
  ASSERT_TRUE(pool->Prewarm("LevelBits/Cube", 3));
  EXPECT_TRUE(scene.FindObjectsWithTag("PluxoObject").empty());
  auto& first = scene.CreateObject("First");
  auto& second = scene.CreateObject("Second");
  SceneObject* a = pool->Spawn("Cube", {}, Quaternion::identity(), &second.transform());
  SceneObject* b = pool->Spawn("Cube", {}, Quaternion::identity(), &first.transform());
  ASSERT_TRUE(a && b);
  // The result follows the hierarchy and not the order of spawning: b is under First, so it comes
  // before a, which was spawned earlier under Second.
  EXPECT_EQ(scene.FindObjectsWithTag("PluxoObject"), (std::vector<SceneObject*>{b, a}));
  ASSERT_TRUE(pool->Despawn(*b));
  EXPECT_EQ(scene.FindObjectsWithTag("PluxoObject"), (std::vector<SceneObject*>{a}));
  SceneObject* c = pool->Spawn("Cube", {}, Quaternion::identity(), &second.transform());
  EXPECT_EQ(scene.FindObjectsWithTag("PluxoObject"), (std::vector<SceneObject*>{a, c}));
}

TEST_F(ObjectPoolTest, DespawnOfAUserInterfaceObjectKeepsItsLocalPose) {
  pool->Prewarm("Ui/Digit", 0);
  auto& panel = scene.CreateObject("Panel");
  panel.transform().SetPosition({100, 50, 0});
  SceneObject* digit = pool->Spawn("Digit", {110, 60, 0}, Quaternion::identity(), &panel.transform());
  ASSERT_NE(digit, nullptr);
  // The panel stands at {100, 50, 0}, so the digit's local position is {10, 10, 0}. Despawn keeps
  // those numbers under the pool, which moves the digit in the world, as the last check confirms.
  const Vector3 local = digit->transform().localPosition();
  ASSERT_TRUE(pool->Despawn(*digit));
  EXPECT_TRUE(Near(digit->transform().localPosition(), local));
  EXPECT_FALSE(Near(digit->transform().position(), {110, 60, 0}));
}

TEST_F(ObjectPoolTest, DespawningTwiceDoesNotLendTheSameObjectTwice) {
  pool->Prewarm("LevelBits/Cube", 0);
  SceneObject* bit = pool->Spawn("Cube", {}, Quaternion::identity());
  ASSERT_TRUE(pool->Despawn(*bit));
  // The second call still reports success but must not add another entry, or the two spawns below
  // would hand one object to two owners.
  ASSERT_TRUE(pool->Despawn(*bit));
  EXPECT_EQ(pool->RestingCount("Cube"), 1);
  SceneObject* first = pool->Spawn("Cube", {}, Quaternion::identity());
  SceneObject* second = pool->Spawn("Cube", {}, Quaternion::identity());
  EXPECT_EQ(first, bit);
  EXPECT_NE(second, bit);
}

// Despawn looks for a bin by the object's name. When there is none, it has to give up before it
// deactivates or reparents the object.
TEST_F(ObjectPoolTest, DespawnWithoutABinLeavesTheObjectAlone) {
  auto& stray = scene.CreateObject("Stray");
  LogCapture log;
  EXPECT_FALSE(pool->Despawn(stray));
  EXPECT_TRUE(log.Contains("No bin named \"Stray\""));
  EXPECT_TRUE(stray.activeSelf());
  EXPECT_EQ(stray.transform().parent(), nullptr);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedWhileRestingIsNeverSpawned) {
  pool->Prewarm("LevelBits/Cube", 2);
  SceneObject* doomed = &poolTransform().GetChild(1)->gameObject();
  scene.Destroy(*doomed);
  // The destroyed instance is gone from the count after a frame has run.
  Frames(1);
  EXPECT_EQ(pool->RestingCount("Cube"), 1);
  // One instance is left for two spawns, so the second has to be built from the template. Taking
  // both would bring up the destroyed one wherever in the bin it had been.
  SceneObject* a = pool->Spawn("Cube", {}, Quaternion::identity());
  SceneObject* b = pool->Spawn("Cube", {}, Quaternion::identity());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(a->IsDestroyed());
  EXPECT_FALSE(b->IsDestroyed());
  EXPECT_NE(a, b);
}

TEST_F(ObjectPoolTest, DestroyingThePoolClearsTheInstance) {
  scene.Destroy(pool->gameObject());
  Frames(1);
  // The static instance must be cleared with the pool, or later callers would get a pointer to a
  // destroyed object.
  EXPECT_EQ(ObjectPool::Instance(), nullptr);
}

}  // namespace
