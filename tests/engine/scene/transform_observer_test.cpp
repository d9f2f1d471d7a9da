/*
 * Checks which changes reach an observer of a transform, in what order observers are told, and
 * when they stop being told. The fixture holds a root with a child, and an unrelated object beside
 * them. The parameterised test watches the child, runs one change on any of the three, and
 * compares the recorded names with the expected list. A separate test registers several observers
 * on one transform and reads their order from a shared log.
 */
#include "engine/scene/transform_observer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// Records every change it is told of, as "name" or "name:reparented".
struct Recorder final : TransformObserver {
  std::vector<std::string> seen;
  void OnTransformChanged(Transform& changed, bool reparented) override {
    // The name comes from the transform passed in, so the log also shows that a change made on the
    // parent is reported as the child's own.
    seen.push_back(changed.gameObject().name + (reparented ? ":reparented" : ""));
  }
};

class TransformObserverTest : public SceneTest {
 protected:
  // Members are initialised in the order they are declared, so root has to stand before child,
  // which takes root's transform as its parent.
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = scene.CreateObject("Child", &root.transform());
  SceneObject& other = scene.CreateObject("Other");
};

// One row of the table: a label, the change to make, and the exact list the child's observer must
// have recorded afterwards. An empty list means that it must hear nothing.
struct ChangeCase {
  const char* what;
  std::function<void(SceneObject& root, SceneObject& child, SceneObject& other)> change;
  std::vector<std::string> childSees;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter. Without it,
// a failure would show the struct as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class TransformChangeTest : public TransformObserverTest, public testing::WithParamInterface<ChangeCase> {};

// A watched transform hears of every change to its world pose, whoever made it, and whether a
// new parent caused it; changes elsewhere stay silent.
TEST_P(TransformChangeTest, WatchedTransformHearsExactlyTheChangesToItsWorldPose) {
  Recorder recorder;
  // Watching starts after the fixture has built the hierarchy, so attaching the child to root is
  // not in the log.
  child.transform().AddObserver(recorder);
  GetParam().change(root, child, other);
  EXPECT_EQ(recorder.seen, GetParam().childSees) << GetParam().what;
  // The recorder lives on this stack frame and must be taken off the transform before it goes out
  // of scope.
  child.transform().RemoveObserver(recorder);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformChangeTest,
    testing::Values(ChangeCase{"own move",
                               [](auto&, auto& c, auto&) {
                                 c.transform().SetPosition({1, 0, 0});
                               },
                               {"Child"}},
                    ChangeCase{"own scale",
                               [](auto&, auto& c, auto&) {
                                 c.transform().SetLocalScale({2, 2, 2});
                               },
                               {"Child"}},
                    ChangeCase{"parent turns",
                               [](auto& r, auto&, auto&) {
                                 // The child sits at its parent's origin, so the turn leaves its
                                 // position alone and changes only its rotation. That still counts
                                 // as a change of world pose.
                                 r.transform().Rotate({0, 90, 0});
                               },
                               {"Child"}},
                    ChangeCase{"own new parent",
                               [](auto&, auto& c, auto& o) { c.transform().SetParent(&o.transform()); },
                               {"Child:reparented"}},
                    ChangeCase{"ancestor's new parent",
                               [](auto& r, auto&, auto& o) { r.transform().SetParent(&o.transform(), false); },
                               {"Child:reparented"}},
                    ChangeCase{"unrelated move",
                               [](auto&, auto&, auto& o) {
                                 // The object called Other is neither an ancestor nor a descendant
                                 // of the child, so the expected list is empty.
                                 o.transform().SetPosition({5, 0, 0});
                               },
                               {}},
                    ChangeCase{"two moves",
                               [](auto& r, auto& c, auto&) {
                                 // Two changes with no read between them must give two reports,
                                 // one for the child's own move and one for its parent's. A notice
                                 // held back while the pose is already stale would lose the
                                 // second.
                                 c.transform().SetLocalPosition({1, 0, 0});
                                 r.transform().SetLocalPosition({0, 1, 0});
                               },
                               {"Child", "Child"}}));

TEST_F(TransformObserverTest, ObserversAreToldInTheOrderTheyStartedWatchingAndStopWhenRemoved) {
  std::vector<int> order;
  // All three observers append to the same vector, so its contents give the order of the calls as
  // well as their number.
  struct Numbered final : TransformObserver {
    std::vector<int>* order;
    int number;
    Numbered(std::vector<int>& o, int n) : order(&o), number(n) {}
    void OnTransformChanged(Transform&, bool) override { order->push_back(number); }
  };
  Numbered first(order, 1), second(order, 2), third(order, 3);
  Transform& t = child.transform();
  t.AddObserver(first);
  t.AddObserver(second);
  t.AddObserver(third);
  t.AddObserver(second);  // already watching: no second place in the list
  t.SetPosition({1, 2, 3});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // Emptied so that the next comparison sees only the calls made after the removal.
  order.clear();
  t.RemoveObserver(second);
  t.RemoveObserver(second);  // no longer watching: nothing happens
  t.SetPosition({0, 0, 0});
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  // The observers are locals, so the last two are removed here as well. The move that follows then
  // shows that an empty list of observers is accepted.
  t.RemoveObserver(first);
  t.RemoveObserver(third);
  order.clear();
  t.SetPosition({1, 1, 1});
  EXPECT_TRUE(order.empty());
}

}  // namespace
