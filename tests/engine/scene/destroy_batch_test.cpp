/*
 * Checks which objects of a destroy batch count as tops, and in what order a scene then destroys
 * them. The fixture builds a small named tree in which each object carries a DestroyNote, so a
 * frame's destruction can be read back from one shared journal. One test calls TopsOfDestroyBatch
 * directly; the others queue objects with Destroy, run a frame, and compare the journal and the
 * object count.
 */
#include "engine/scene/destroy_batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// Notes its object's name in a journal when destroyed; may destroy another object then.
struct DestroyNote : Component {
  // Must be set before the object is destroyed, since OnDestroy writes through it without a check.
  std::vector<std::string>* journal = nullptr;
  SceneObject* alsoDestroy = nullptr;
  void OnDestroy() override {
    journal->push_back(gameObject().name);
    if (alsoDestroy) scene().Destroy(*alsoDestroy);
  }
};

// R ─┬─ A ─┬─ A1
//    │     └─ A2 ── A2x
//    └─ B
// and a second root S.
class DestroyBatch : public SceneTest {
 protected:
  std::map<std::string, SceneObject*> objects;
  std::vector<std::string> journal;

  void SetUp() override {
    // Parents come before their children, because the loop looks each parent up in the map with
    // at(), which throws on a missing name.
    const std::pair<const char*, const char*> tree[] = {{"R", nullptr}, {"A", "R"}, {"A1", "A"},   {"A2", "A"},
                                                        {"A2x", "A2"},  {"B", "R"}, {"S", nullptr}};
    for (auto [name, parent] : tree) {
      SceneObject& o = scene.CreateObject(name, parent ? &objects.at(parent)->transform() : nullptr);
      o.AddComponent<DestroyNote>().journal = &journal;
      objects[name] = &o;
    }
  }
  // The journal goes before the scene: empty the scene while the journal is there.
  void TearDown() override { scene.DestroyImmediateAll(); }
  std::vector<SceneObject*> Objects(const std::vector<std::string>& names) {
    std::vector<SceneObject*> out;
    for (const auto& name : names) out.push_back(objects.at(name));
    return out;
  }
};

}  // namespace

TEST_F(DestroyBatch, TopsAreTheObjectsWithNoAncestorInTheBatchInBatchOrder) {
  struct Case {
    std::vector<std::string> batch, tops;
  };
  // An ancestor counts wherever it stands in the batch: in A2x, A2, A1 the first item is dropped
  // because A2 follows it, and A2 and A1 keep their relative order.
  const Case cases[] = {
      {{}, {}},
      {{"A1", "A2x", "A"}, {"A"}},
      {{"A2x", "B"}, {"A2x", "B"}},
      {{"A1", "R", "S"}, {"R", "S"}},
      {{"A2x", "A2", "A1"}, {"A2", "A1"}},
      {{"A2x", "A1", "B", "S"}, {"A2x", "A1", "B", "S"}},
      {{"A2x", "A1", "R"}, {"R"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TopsOfDestroyBatch(Objects(c.batch)), Objects(c.tops)) << ::testing::PrintToString(c.batch);
}

TEST_F(DestroyBatch, NestedObjectsOfABatchAreDestroyedWithTheirAncestorChildrenFirst) {
  for (const char* name : {"A1", "B", "A"}) scene.Destroy(*objects.at(name));
  Frames(1);
  // A1 was requested first but is nested under A, so it waits for A's turn after B. Within A the
  // last child goes first: A2x, A2, A1, then A itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A2x", "A2", "A1", "A"}));
  EXPECT_EQ(scene.objectCount(), 2u);
  EXPECT_TRUE(objects.at("R")->transform().children().empty());
}

TEST_F(DestroyBatch, AnObjectDestroyedFromOnDestroyGoesInTheSameFrame) {
  objects.at("B")->GetComponent<DestroyNote>()->alsoDestroy = objects.at("S");
  scene.Destroy(*objects.at("B"));
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "S"}));
  // Seven objects less B and S; R is then the one root.
  EXPECT_EQ(scene.objectCount(), 5u);
  EXPECT_EQ(scene.roots().size(), 1u);
}

TEST_F(DestroyBatch, ManySiblingsInAnyOrderAreEachDestroyedOnceAndLeaveTheirParentEmpty) {
  SceneObject& parent = *objects.at("B");
  std::vector<SceneObject*> siblings;
  for (int i = 0; i < 2000; ++i) {
    SceneObject& o = scene.CreateObject("bit" + std::to_string(i), &parent.transform());
    o.AddComponent<DestroyNote>().journal = &journal;
    siblings.push_back(&o);
  }
  // The fixed seed makes a failing order repeatable with the same standard library.
  std::shuffle(siblings.begin(), siblings.end(), std::mt19937(7));
  std::vector<std::string> expected;
  for (SceneObject* o : siblings) {
    expected.push_back(o->name);
    scene.Destroy(*o);
  }
  Frames(1);
  ASSERT_EQ(journal.size(), 2000u);
  EXPECT_EQ(journal, expected) << "in the order they were destroyed";
  EXPECT_TRUE(parent.transform().children().empty());
  // The seven objects of the fixture's tree are what remains.
  EXPECT_EQ(scene.objectCount(), 7u);
}
