#include "engine/ui/hierarchy_order.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;

namespace {

class HierarchyOrderTest : public testing_support::SceneTest {
 protected:
  // A tree with long sibling lists (so both ends and the middle are searched), deep chains and
  // several roots.
  void BuildTree() {
    for (int r = 0; r < 3; ++r) {
      SceneObject& root = Add("R" + std::to_string(r), nullptr);
      for (int c = 0; c < (r == 1 ? 25 : 4); ++c) {
        SceneObject& child = Add(root.name + "." + std::to_string(c), &root);
        if (c % 3 == 0) {
          SceneObject& grandchild = Add(child.name + ".0", &child);
          Add(grandchild.name + ".0", &grandchild);
        }
      }
    }
    for (int r = 3; r < 30; ++r) Add("R" + std::to_string(r), nullptr);
  }

  SceneObject& Add(const std::string& name, SceneObject* parent) {
    SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    nodes.push_back(&o.transform());
    return o;
  }
  Transform& Node(const std::string& name) {
    for (Transform* t : nodes)
      if (t->gameObject().name == name) return *t;
    throw std::runtime_error("no node " + name);
  }

  // The scene's depth-first order, walked directly.
  std::vector<const Transform*> DepthFirst() const {
    std::vector<const Transform*> order;
    for (Transform* root : scene.roots()) Walk(*root, order);
    return order;
  }
  static void Walk(const Transform& t, std::vector<const Transform*>& order) {
    order.push_back(&t);
    for (Transform* child : t.children()) Walk(*child, order);
  }

  // Every ordered pair of nodes answers as its places in the depth-first walk do.
  void ExpectEveryPairInWalkOrder() {
    std::vector<const Transform*> order = DepthFirst();
    ASSERT_EQ(order.size(), nodes.size());
    for (size_t i = 0; i < order.size(); ++i)
      for (size_t j = 0; j < order.size(); ++j)
        ASSERT_EQ(ComesBeforeInHierarchy(*order[i], *order[j]), i < j)
            << order[i]->gameObject().name << " against " << order[j]->gameObject().name;
  }

  std::vector<Transform*> nodes;
};

TEST_F(HierarchyOrderTest, AgreesWithTheDepthFirstWalkForEveryPair) {
  BuildTree();
  ExpectEveryPairInWalkOrder();
}

TEST_F(HierarchyOrderTest, FollowsSiblingMovesAndReparenting) {
  BuildTree();
  Node("R1.20").SetAsFirstSibling();
  Node("R1.3").SetSiblingIndex(22);
  Node("R0").SetAsLastSibling();
  Node("R2.0.0").SetParent(&Node("R1.12"));  // a chain moved under a later root's middle child
  Node("R1.6").SetParent(nullptr);           // a subtree becomes a root
  ExpectEveryPairInWalkOrder();
}

}  // namespace
