#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/scene/task_scheduler.hpp"
#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Two scenes named A and B, each with a tween manager, created and destroyed by script.
class TwoScenes {
 public:
  void Create(const std::string& name) {
    auto& scene = _scenes[name];
    scene = std::make_unique<Scene>();
    scene->AddSystem<TweenManager>();
  }
  void Destroy(const std::string& name) { _scenes.erase(name); }
  Scene* Get(const std::string& name) const {
    auto it = _scenes.find(name);
    return it == _scenes.end() ? nullptr : it->second.get();
  }
  // Name of the scene Scene::Current() answers, "-" for none.
  std::string CurrentName() const {
    for (auto& [name, scene] : _scenes)
      if (scene.get() == Scene::Current()) return name;
    return Scene::Current() ? "?" : "-";
  }
  // Runs one frame of every live scene; returns the scenes in which the callbacks fired.
  std::string RunAll(std::vector<std::string>& fired) {
    fired.clear();
    for (auto& [name, scene] : _scenes) scene->RunFrame(Frame);
    std::string out;
    for (auto& f : fired) out += f;
    return out;
  }

 private:
  std::map<std::string, std::unique_ptr<Scene>> _scenes;
};

struct Order {
  std::string events;   // "+A" creates A, "-A" destroys it
  std::string current;  // Scene::Current() after each event: a name, or "-" for none
};

void PrintTo(const Order& order, std::ostream* os) { *os << order.events; }

class CurrentSceneOrder : public ::testing::TestWithParam<Order> {};

TEST_P(CurrentSceneOrder, IsTheNewestLiveSceneAndTweensLandInIt) {
  TwoScenes scenes;
  std::istringstream events(GetParam().events);
  std::string event;
  std::string current;
  std::vector<std::string> fired;
  while (events >> event) {
    const std::string name = event.substr(1);
    if (event[0] == '+')
      scenes.Create(name);
    else
      scenes.Destroy(name);
    const std::string now = scenes.CurrentName();
    current += now;
    if (now == "-") {
      LogCapture log;
      EXPECT_FALSE(Tweens::DelayedCall(0, [] {}));
      EXPECT_TRUE(log.Contains("Tween: no current scene"));
      continue;
    }
    // A tween added through the static entry point belongs to the current scene only.
    Tweens::DelayedCall(0, [&fired, &scenes] { fired.push_back(scenes.CurrentName()); });
    EXPECT_EQ(scenes.RunAll(fired), now) << "after " << event;
  }
  EXPECT_EQ(current, GetParam().current);
}

// Every interleaving of creating and destroying two scenes.
INSTANTIATE_TEST_SUITE_P(EveryOrder, CurrentSceneOrder,
                         ::testing::Values(Order{"+A +B -A -B", "ABB-"}, Order{"+A +B -B -A", "ABA-"},
                                           Order{"+A -A +B -B", "A-B-"}, Order{"+B +A -A -B", "BAB-"},
                                           Order{"+B +A -B -A", "BAA-"}, Order{"+B -B +A -A", "B-A-"}),
                         [](const ::testing::TestParamInfo<Order>& order) {
                           std::string name;
                           for (char c : order.param.events)
                             if (c != ' ') name += c == '+' ? "Create" : c == '-' ? "Destroy" : std::string(1, c);
                           return name;
                         });

// Records what Scene::Current() is while its own scene calls it, and starts work through the
// static entry points from there.
class CurrentProbe : public Component {
 public:
  std::vector<Scene*>* seen = nullptr;
  int* tweenFired = nullptr;
  int* taskRan = nullptr;

  void Update() override {
    seen->push_back(Scene::Current());
    Tweens::DelayedCall(0, [this] { ++*tweenFired; });
    TaskScheduler::Run(Count(taskRan));
  }
  void OnApplicationPause(bool) override { seen->push_back(Scene::Current()); }
  void OnDestroy() override { seen->push_back(Scene::Current()); }

 private:
  static FrameTask Count(int* n) {
    ++*n;
    co_return;
  }
};

TEST(CurrentScene, AnOlderSceneIsCurrentWhileItsOwnFrameEventsAndTeardownRun) {
  auto older = std::make_unique<Scene>();
  Scene* const olderScene = older.get();
  older->AddSystem<TweenManager>();
  std::vector<Scene*> seen;
  int tweenFired = 0, taskRan = 0;
  auto& probe = older->CreateObject("probe").AddComponent<CurrentProbe>();
  probe.seen = &seen;
  probe.tweenFired = &tweenFired;
  probe.taskRan = &taskRan;

  Scene newer;
  newer.AddSystem<TweenManager>();
  ASSERT_EQ(Scene::Current(), &newer);

  older->RunFrame(Frame);  // first Update: adds a tween and runs a task in the older scene
  older->RunFrame(Frame);  // the tween fires here
  const int tweenFiredInOlder = tweenFired;
  newer.RunFrame(Frame);
  EXPECT_EQ(tweenFired, tweenFiredInOlder) << "the newer scene ran a tween of the older one";
  EXPECT_GE(tweenFiredInOlder, 1);
  EXPECT_EQ(taskRan, 2);
  older->SendApplicationPause(true);
  older.reset();

  ASSERT_EQ(seen.size(), 4u);  // two frames, the pause, the teardown
  for (Scene* s : seen) EXPECT_EQ(s, olderScene);
  EXPECT_EQ(Scene::Current(), &newer);
}

}  // namespace
