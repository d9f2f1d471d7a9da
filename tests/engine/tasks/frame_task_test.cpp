#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/task_scheduler.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

FrameTask CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

FrameTask Child(std::vector<int>* log) {
  log->push_back(1);
  co_await NextFrame{};
  log->push_back(2);
}

FrameTask Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
  co_await Child(log);
  log->push_back(4);
}

FrameTask ImmediateChild(std::vector<int>* log) {
  log->push_back(7);
  co_return;
}

FrameTask ParentOfImmediate(std::vector<int>* log) {
  co_await ImmediateChild(log);
  log->push_back(8);
  co_await NextFrame{};
  log->push_back(9);
}

FrameTask WaitThen(float seconds, bool real, double* at, const Time* t) {
  if (real)
    co_await WaitRealSeconds{seconds};
  else
    co_await WaitSeconds{seconds};
  *at = t->unscaledTime;
}

FrameTask StepCounter(int* n) {
  for (;;) {
    co_await WaitPhysicsStep{};
    ++*n;
  }
}

}  // namespace

class FrameTasks : public SceneTest {
 protected:
  Component& owner = scene.CreateObject("owner").AddComponent<Component>();
};

TEST_F(FrameTasks, StartRunsToFirstWaitInsideTheCall) {
  int n = 0;
  TaskHandle h = owner.StartTask(CountFrames(&n));
  EXPECT_EQ(n, 1);
  Frames(3);
  EXPECT_EQ(n, 4);
  owner.StopTask(h);
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(FrameTasks, NestedTasksRunInOrder) {
  std::vector<int> log;
  owner.StartTask(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));

  log.clear();
  owner.StartTask(ParentOfImmediate(&log));
  EXPECT_EQ(log, (std::vector<int>{7, 8}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<int>{7, 8, 9}));
}

TEST_F(FrameTasks, GameTimeStretchesUnderTimeScaleRealTimeDoesNot) {
  double gameAt = -1, realAt = -1;
  scene.time.timeScale = 0.25f;
  owner.StartTask(WaitThen(1.0f, false, &gameAt, &scene.time));
  owner.StartTask(WaitThen(1.0f, true, &realAt, &scene.time));
  Seconds(5.0);
  EXPECT_NEAR(realAt, 1.0, 0.02);
  EXPECT_NEAR(gameAt, 4.0, 0.02);
}

TEST_F(FrameTasks, DisablingDeactivatingOrDestroyingOwnerEndsTasks) {
  int a = 0, b = 0, c = 0;
  auto& o1 = scene.CreateObject("o1").AddComponent<Component>();
  auto& o2 = scene.CreateObject("o2").AddComponent<Component>();
  auto& o3 = scene.CreateObject("o3").AddComponent<Component>();
  o1.StartTask(CountFrames(&a));
  o2.StartTask(CountFrames(&b));
  o3.StartTask(CountFrames(&c));
  o1.SetEnabled(false);
  o2.gameObject().SetActive(false);
  scene.Destroy(o3.gameObject());
  Frames(3);
  EXPECT_EQ(a + b + c, 3);
  EXPECT_EQ(scene.tasks().runningCount(), 0u);
}

TEST_F(FrameTasks, InactiveOwnerDoesNotStartTask) {
  int n = 0;
  owner.SetEnabled(false);
  TaskHandle h = owner.StartTask(CountFrames(&n));
  EXPECT_FALSE(h);
  EXPECT_EQ(n, 0);
}

namespace {
FrameTask StopSelf(Component* owner, TaskHandle* self, int* after) {
  co_await NextFrame{};
  owner->StopTask(*self);
  co_await NextFrame{};
  ++*after;
}
FrameTask DestroyOwner(Component* owner, int* after) {
  co_await NextFrame{};
  owner->scene().Destroy(owner->gameObject());
  co_await NextFrame{};
  ++*after;
}
}  // namespace

TEST_F(FrameTasks, TaskMayStopItselfOrDestroyItsOwner) {
  int after = 0;
  TaskHandle h;
  h = owner.StartTask(StopSelf(&owner, &h, &after));
  auto& other = scene.CreateObject("other").AddComponent<Component>();
  other.StartTask(DestroyOwner(&other, &after));
  Frames(4);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene.tasks().runningCount(), 0u);
}

TEST_F(FrameTasks, PhysicsStepWaitsAndSchedulerSegments) {
  int steps = 0, schedulerSteps = 0;
  owner.StartTask(StepCounter(&steps));
  TaskHandle h = TaskScheduler::Run(CountFrames(&schedulerSteps), TaskSegment::PhysicsStep);
  // 0.1 s of game time at the default 0.02 s step is five physics steps.
  Frames(6);
  EXPECT_EQ(scene.time.physicsStepCount, 5u);
  EXPECT_EQ(steps, 5);
  EXPECT_EQ(schedulerSteps, 6);  // one inside Run, then one per step
  TaskScheduler::Kill(h);
  EXPECT_FALSE(TaskScheduler::IsRunning(h));
}

TEST_F(FrameTasks, SchedulerTaskEndsWithItsLifetimeObject) {
  int n = 0;
  auto& life = scene.CreateObject("life");
  TaskHandle h = TaskScheduler::Run(CountFrames(&n), TaskSegment::Frame, Ref<Object>(&life));
  life.SetActive(false);  // deactivation does not end a scheduler task
  Frames(2);
  EXPECT_EQ(n, 3);
  scene.Destroy(life);
  Frames(2);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(TaskScheduler::IsRunning(h));
}

namespace {
struct StartsTaskInAwake : Component {
  int* counter = nullptr;
  bool deactivateAfter = false;
  static inline int* nextCounter = nullptr;
  void Awake() override {
    counter = nextCounter;
    StartTask(CountFrames(counter));
    if (deactivateAfter) gameObject().SetActive(false);
  }
};
}  // namespace

TEST_F(FrameTasks, TasksMayStartInAwakeAndEndIfTheComponentDoesNotGoLive) {
  int kept = 0, dropped = 0;
  StartsTaskInAwake::nextCounter = &kept;
  scene.CreateObject("a").AddComponent<StartsTaskInAwake>();
  Frames(2);
  EXPECT_EQ(kept, 3);

  scene.BeginConstruction();
  auto& b = scene.CreateObject("b").AddComponent<StartsTaskInAwake>();
  b.deactivateAfter = true;
  StartsTaskInAwake::nextCounter = &dropped;
  scene.EndConstruction();
  Frames(2);
  EXPECT_EQ(dropped, 1);  // the first step ran inside Awake, then the task ended with its owner
}
