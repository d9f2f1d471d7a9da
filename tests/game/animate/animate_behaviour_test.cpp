/*
 * Checks two behaviours that animations take from AnimateBehaviour. One is the trigger latch,
 * where the first Trigger call starts a waiting animation and later calls change nothing. The
 * other is the walk over child objects that switches tagged bits between kinematic and dynamic,
 * tested on a small tree of bodies.
 */
#include "game/animate/animate_behaviour.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/rigidbody.hpp"
#include "scene_fixture.hpp"

namespace {

using pluxo::Animate::AnimateBehaviour;

// Counts its starts.
class CountingAnimation : public AnimateBehaviour {
 public:
  int starts = 0;
  void OnGenerate() override {
    // Untriggered animations start here; for the others the start has to come from the base
    // class's Trigger.
    if (!IsTrigger) StartAnimation();
  }

 protected:
  void StartAnimation() override { ++starts; }
};

class AnimateBehaviourTest : public testing_support::SceneTest {
 protected:
  engine::SceneObject& Node(const std::string& name, engine::SceneObject* parent, bool bit, bool kinematic) {
    auto& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    if (bit) o.tag = "PluxoObject";
    o.AddComponent<engine::Rigidbody>().SetIsKinematic(kinematic);
    return o;
  }
  static bool Kinematic(engine::SceneObject& o) { return o.GetComponent<engine::Rigidbody>()->isKinematic(); }
};

TEST_F(AnimateBehaviourTest, ATriggerTypeStartsOnItsFirstTriggerOnly) {
  struct Case {
    bool isTrigger;
    int triggers;
    int expectedStarts;
  };
  // The last row triggers an animation that is not of the trigger type: it keeps its single start
  // from OnGenerate and does not report itself as triggered.
  for (const Case& c : {Case{true, 0, 0}, Case{true, 1, 1}, Case{true, 5, 1}, Case{false, 0, 1}, Case{false, 4, 1}}) {
    SCOPED_TRACE(std::to_string(c.isTrigger) + " after " + std::to_string(c.triggers) + " triggers");
    auto& animation = scene.CreateObject("Animated").AddComponent<CountingAnimation>();
    animation.IsTrigger = c.isTrigger;
    animation.OnGenerate();
    for (int i = 0; i < c.triggers; ++i) animation.Trigger();
    EXPECT_EQ(animation.starts, c.expectedStarts);
    EXPECT_EQ(animation.isTriggered(), c.isTrigger && c.triggers > 0);
  }
}

TEST_F(AnimateBehaviourTest, SetEveryChildKinematicReachesBitsThroughGroupsButNotBitsInsideBits) {
  // Nodes start in the opposite state, so a changed body and an untouched one differ in both
  // directions.
  for (bool target : {true, false}) {
    SCOPED_TRACE(target);
    auto& root = Node("Root", nullptr, false, !target);
    auto& direct = Node("DirectBit", &root, true, !target);
    auto& group = Node("Group", &root, false, !target);
    auto& grouped = Node("GroupedBit", &group, true, !target);
    auto& nested = Node("NestedBit", &grouped, true, !target);

    AnimateBehaviour::SetEveryChildKinematic(root.transform(), target);

    EXPECT_EQ(Kinematic(direct), target);
    EXPECT_EQ(Kinematic(grouped), target) << "a bit below a plain group is reached";
    EXPECT_EQ(Kinematic(nested), !target) << "a bit's own children are left alone";
    EXPECT_EQ(Kinematic(group), !target) << "untagged objects are passed through, not changed";
    EXPECT_EQ(Kinematic(root), !target) << "the root itself is not one of its children";
  }
}

}  // namespace
