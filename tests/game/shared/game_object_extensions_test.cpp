/*
 * Covers the tree search, bulk destroy and component copy helpers for scene objects. TreeTest
 * builds a fixed hierarchy whose repeated names and tags make the visiting order visible, and the
 * destroy tests add holders of their own beside it. CopyTest registers two component types and
 * copies values between objects A and B. Copying rests on the component registry: what is
 * registered there is carried over, and a type missing from it is refused.
 */
#include "game/shared/game_object_extensions.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/component_registry.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using pluxo::GameObjectExtensions;
using testing_support::LogCapture;
using testing_support::SceneTest;

namespace {

// Reduces a result to names in their returned order, so a test can compare it with a literal list.
std::vector<std::string> Names(const std::vector<Transform*>& ts) {
  std::vector<std::string> names;
  for (Transform* t : ts) names.push_back(t->gameObject().name);
  return names;
}
std::vector<std::string> Names(const std::vector<SceneObject*>& os) {
  std::vector<std::string> names;
  for (SceneObject* o : os) names.push_back(o->name);
  return names;
}

// Root
//   A [Bit]          B            C "Target"
//     A1 [Bit]         B1           C1 [Bit]
//       "Target"         B2 [Bit]
//     A2 (inactive, [Bit])
class TreeTest : public SceneTest {
 protected:
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& Add(const std::string& name, SceneObject& parent, const std::string& tag = "Untagged") {
    SceneObject& o = scene.CreateObject(name, &parent.transform());
    o.tag = tag;
    return o;
  }
  void SetUp() override {
    // The root carries the searched tag as well, so a search that wrongly included it would show.
    root.tag = "Bit";
    auto& a = Add("A", root, "Bit");
    auto& a1 = Add("A1", a, "Bit");
    // Created before the shallow object of the same name and deeper in the tree, at
    // Root/A/A1/Target.
    deepTarget = &Add("Target", a1);
    Add("A2", a, "Bit").SetActive(false);
    auto& b = Add("B", root);
    auto& b1 = Add("B1", b);
    Add("B2", b1, "Bit");
    shallowTarget = &Add("Target", root);
    Add("C1", *shallowTarget, "Bit");
  }
  SceneObject* deepTarget = nullptr;
  SceneObject* shallowTarget = nullptr;
};

TEST_F(TreeTest, FindRecursivePrefersTheShallowestMatchAndStartsAtTheRoot) {
  // A depth-first walk would meet the deep target under A1 first. The expected one is a direct
  // child of the root, so nearer levels have to be searched before deeper ones.
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "Target"), &shallowTarget->transform());
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "Root"), &root.transform());
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "B2")->gameObject().name, "B2");
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "A2")->gameObject().name, "A2");
  // Names must match in full and in case: neither "target" nor the prefix "Tar" finds anything.
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "target"), nullptr);
  EXPECT_EQ(GameObjectExtensions::FindRecursive(root.transform(), "Tar"), nullptr);
}

TEST_F(TreeTest, FindObjectsWithTagIsPreOrderAndLeavesTheRootOut) {
  // Untagged objects do not stop the descent: B2 is found below B and B1, and C1 below the second
  // Target. The inactive A2 is listed too.
  EXPECT_EQ(Names(GameObjectExtensions::FindObjectsWithTag(root.transform(), "Bit")),
            (std::vector<std::string>{"A", "A1", "A2", "B2", "C1"}));
  EXPECT_TRUE(GameObjectExtensions::FindObjectsWithTag(root.transform(), "None").empty());
}

TEST_F(TreeTest, GetAllChildrenListsDirectChildrenOrTheWholeSubtree) {
  EXPECT_EQ(Names(GameObjectExtensions::GetAllChildren(root.transform(), false)),
            (std::vector<std::string>{"A", "B", "Target"}));
  // Each subtree is finished before the next sibling starts, so the Target under A1 comes before
  // A2.
  EXPECT_EQ(Names(GameObjectExtensions::GetAllChildren(root.transform(), true)),
            (std::vector<std::string>{"A", "A1", "Target", "A2", "B", "B1", "B2", "Target", "C1"}));
}

TEST_F(TreeTest, DestroyAllChildrenLeavesTheRootWithNone) {
  for (bool recursive : {false, true}) {
    SCOPED_TRACE(recursive);
    auto& holder = scene.CreateObject("Holder");
    // The inner Add makes the child and the outer one hangs a Leaf below it, which puts six
    // objects under the holder.
    for (const char* name : {"X", "Y", "Z"}) Add("Leaf", Add(name, holder));
    const size_t before = scene.objectCount();
    GameObjectExtensions::DestroyAllChildren(holder.transform(), recursive);
    // The children are out of the hierarchy as soon as the call returns; the scene's object count
    // is checked only after a frame has run.
    EXPECT_TRUE(GameObjectExtensions::GetAllChildren(holder.transform(), true).empty());
    Frames(1);
    EXPECT_EQ(holder.transform().childCount(), 0);
    EXPECT_EQ(scene.objectCount(), before - 6);
    EXPECT_FALSE(holder.IsDestroyed());
  }
}

// Notes the path of its object when it is disabled.
struct NotesDisable : Component {
  // Has to be set before the object can be disabled, since OnDisable uses it without a null check.
  std::vector<std::string>* order = nullptr;
  // The parent is looked up at the moment of disabling, so an entry such as "Holder/X" also shows
  // that X was still attached to Holder then.
  void OnDisable() override {
    std::string path = gameObject().name;
    if (Transform* p = transform().parent()) path = p->gameObject().name + "/" + path;
    order->push_back(path);
  }
};

TEST_F(TreeTest, DestroyAllChildrenRecursiveDestroysEachChildsChildrenFirst) {
  struct Case {
    bool recursive;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {false, {"Holder/X", "X/Leaf", "Holder/Y", "Y/Leaf"}},
      {true, {"X/Leaf", "Holder/X", "Y/Leaf", "Holder/Y"}},
  };
  // Without recursion X is disabled before its Leaf. With recursion the Leaf goes first, and X is
  // finished before Y is touched in both cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recursive);
    std::vector<std::string> order;
    auto& holder = scene.CreateObject("Holder");
    for (const char* name : {"X", "Y"}) {
      auto& child = Add(name, holder);
      child.AddComponent<NotesDisable>().order = &order;
      Add("Leaf", child).AddComponent<NotesDisable>().order = &order;
    }
    GameObjectExtensions::DestroyAllChildren(holder.transform(), c.recursive);
    EXPECT_EQ(order, c.order);
    // Lets the destruction finish while the local list the components point to still exists.
    Frames(1);
  }
}

// Offers one member for each way of copying: Speed and Label as registered fields, the limit
// through its getter and setter, and secret outside the registry.
struct Tuning : Component {
  float Speed = 1;
  std::string Label = "default";
  int secret = 0;  // not registered: never copied
  int GetLimit() const { return _limit; }
  // Throws before it assigns, so a refused value leaves the old limit in place.
  void SetLimit(int v) {
    if (v < 0) throw std::invalid_argument("negative limit");
    _limit = v;
  }
  int _limit = 0;
};
// A Tuning as far as C++ is concerned, but a type of its own in the registry, which is what the
// exact-type tests need.
struct FastTuning : Tuning {
  float Boost = 2;
};
// Kept out of the registry on purpose, so the helpers have no list of fields to copy for it.
struct Unregistered : Component {
  int Value = 0;
};

class CopyTest : public SceneTest {
 protected:
  void SetUp() override {
    ComponentRegistry::Instance()
        .Register<Tuning>("Tuning")
        .Field("Speed", &Tuning::Speed)
        .Field("Label", &Tuning::Label)
        .Property("Limit", &Tuning::GetLimit, &Tuning::SetLimit);
    ComponentRegistry::Instance().Register<FastTuning>("FastTuning").Field("Boost", &FastTuning::Boost);
  }
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
};

TEST_F(CopyTest, GetCopyOfCopiesRegisteredFieldsAndPropertiesOfTheSameType) {
  auto& source = a.AddComponent<Tuning>();
  source.Speed = 4;
  source.Label = "fast";
  source.SetLimit(9);
  source.secret = 5;
  auto& target = b.AddComponent<Tuning>();
  // Success returns the target's own address; a refused copy returns null.
  EXPECT_EQ(GameObjectExtensions::GetCopyOf(target, source), &target);
  EXPECT_EQ(target.Speed, 4);
  EXPECT_EQ(target.Label, "fast");
  EXPECT_EQ(target.GetLimit(), 9);
  EXPECT_EQ(target.secret, 0);
}

TEST_F(CopyTest, GetCopyOfRefusesDifferentTypesEvenRelatedOnes) {
  auto& derived = a.AddComponent<FastTuning>();
  derived.Speed = 8;
  auto& base = b.AddComponent<Tuning>();
  // The copy is refused in both directions, from derived to base and back, and neither object's
  // Speed changes.
  EXPECT_EQ(GameObjectExtensions::GetCopyOf(base, derived), nullptr);
  EXPECT_EQ(GameObjectExtensions::GetCopyOf(derived, base), nullptr);
  EXPECT_EQ(base.Speed, 1);
  EXPECT_EQ(derived.Speed, 8);
}

TEST_F(CopyTest, APropertyWhoseSetterFailsIsSkipped) {
  auto& source = a.AddComponent<Tuning>();
  // Writing the field directly gets past the setter. The copy then reads -3 from the getter and
  // hands it to the target's SetLimit, which throws.
  source._limit = -3;  // the setter refuses this value
  source.Speed = 2;
  auto& target = b.AddComponent<Tuning>();
  target.SetLimit(1);
  LogCapture log;
  // One failing property does not fail the whole copy: Speed still arrives, Limit keeps its old 1,
  // and the log names the property.
  EXPECT_EQ(GameObjectExtensions::GetCopyOf(target, source), &target);
  EXPECT_EQ(target.Speed, 2);
  EXPECT_EQ(target.GetLimit(), 1);
  EXPECT_TRUE(log.Contains("Limit"));
}

TEST_F(CopyTest, AnUnregisteredTypeIsLoggedAndNotCopied) {
  auto& source = a.AddComponent<Unregistered>();
  source.Value = 3;
  auto& target = b.AddComponent<Unregistered>();
  LogCapture log;
  EXPECT_EQ(GameObjectExtensions::GetCopyOf(target, source), nullptr);
  EXPECT_EQ(GameObjectExtensions::AddComponentWithCopy(b, source), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
  // The one component is the target added above, so the refused AddComponentWithCopy left nothing
  // half-made on B.
  EXPECT_EQ(b.components().size(), 1u);
}

TEST_F(CopyTest, AddComponentWithCopyAddsTheExactTypeWithTheValues) {
  auto& source = a.AddComponent<FastTuning>();
  source.Boost = 6;
  // The static type is now Tuning while the object is a FastTuning. The added component has to
  // follow the object's real type, or Boost would be lost.
  const Tuning& asBase = source;
  Tuning* added = GameObjectExtensions::AddComponentWithCopy(b, asBase);
  ASSERT_NE(added, nullptr);
  EXPECT_NE(dynamic_cast<FastTuning*>(added), nullptr);
  EXPECT_EQ(b.GetComponent<FastTuning>(), added);
  EXPECT_EQ(static_cast<FastTuning*>(added)->Boost, 6);
  EXPECT_EQ(source.Boost, 6);
}

}  // namespace
