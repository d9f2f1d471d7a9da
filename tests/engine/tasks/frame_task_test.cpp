/*
 * Checks frame tasks, coroutines that run up to a wait and are resumed by the scene once that wait
 * is over. Small coroutines at the top write to counters or logs through pointers, and the tests
 * start them on a component or on the scheduler, advance frames, and compare what was written.
 * Starting a task runs its first step inside the call, so a counter is one ahead of the frames
 * that have passed. Other tests end tasks by stopping them, by deactivating or destroying their
 * owner, or through a lifetime object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/task_scheduler.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

// Counts before it waits, so n is 1 once the task has started and grows by one with each resume.
// The loop has no end: the task must be stopped from outside, and n must outlive it.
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

// Awaiting another task runs it to its end before the next line here, so the numbers in the log
// give the exact interleaving of the two.
FrameTask Parent(std::vector<int>* log) {
  log->push_back(0);
  co_await Child(log);
  log->push_back(3);
  co_await Child(log);
  log->push_back(4);
}

// Finishes without waiting. The co_return is what makes this function a coroutine, as it has no
// other coroutine keyword.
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

// Both kinds of wait are stamped with unscaled time, so their results can be compared on one
// clock. The start value of -1 in the test shows up if the wait has not ended.
FrameTask WaitThen(float seconds, bool real, double* at, const Time* t) {
  if (real)
    co_await WaitRealSeconds{seconds};
  else
    co_await WaitSeconds{seconds};
  *at = t->unscaledTime;
}

// Waits before it counts, unlike CountFrames, so n equals the number of physics steps with no
// extra one for the start.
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
  // More frames after the stop: a task that was still scheduled would go on to 7.
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(FrameTasks, NestedTasksRunInOrder) {
  std::vector<int> log;
  owner.StartTask(Parent(&log));
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
  // One frame carries the log across a task boundary: the child resumes and logs 2, its end lets
  // the parent log 3 in the same frame, and the second child logs 1 before it waits.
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
  // At a scale of 0.25, one second of game time takes four real seconds, so five seconds cover
  // both waits. The tolerance allows for a wait ending on a frame and not exactly on time.
  Seconds(5.0);
  EXPECT_NEAR(realAt, 1.0, 0.02);
  EXPECT_NEAR(gameAt, 4.0, 0.02);
}

TEST_F(FrameTasks, DeactivatingOrDestroyingTheOwnerEndsItsTasksDisablingItDoesNot) {
  struct Case {
    const char* what;
    void (*act)(Scene&, Component&);
    int frames;  // counted by the task: its first step, then one per frame while it runs
  };
  const Case cases[] = {
      {"disabled", [](Scene&, Component& c) { c.SetEnabled(false); }, 4},
      {"disabled and enabled again",
       [](Scene&, Component& c) {
         c.SetEnabled(false);
         c.SetEnabled(true);
       },
       4},
      {"object deactivated", [](Scene&, Component& c) { c.gameObject().SetActive(false); }, 1},
      {"parent deactivated", [](Scene&, Component& c) { c.transform().parent()->gameObject().SetActive(false); }, 1},
      {"disabled, then its object deactivated",
       [](Scene&, Component& c) {
         c.SetEnabled(false);
         c.gameObject().SetActive(false);
       },
       1},
      {"object destroyed", [](Scene& s, Component& c) { s.Destroy(c.gameObject()); }, 1},
      {"component destroyed", [](Scene& s, Component& c) { s.Destroy(c); }, 1},
      {"disabled, then destroyed",
       [](Scene& s, Component& c) {
         c.SetEnabled(false);
         s.Destroy(c);
       },
       1},
  };
  for (const Case& c : cases) {
    int n = 0;
    // Each case gets its own parent and child, because the actions destroy or deactivate them.
    SceneObject& parent = scene.CreateObject("parent");
    auto& component = scene.CreateObject("child", &parent.transform()).AddComponent<Component>();
    component.StartTask(CountFrames(&n));
    // Acts after the first step but before any resume, so a task that is ended here stays at 1.
    c.act(scene, component);
    Frames(3);
    EXPECT_EQ(n, c.frames) << c.what;
    // Ends the tasks that survived the action while n, which they write through a pointer, is
    // still in scope. The count of running tasks must then be zero before the next case begins.
    scene.Destroy(parent);
    Frames(1);
    EXPECT_EQ(scene.tasks().runningCount(), 0u) << c.what;
  }
}

TEST_F(FrameTasks, ADisabledOwnerOfAnActiveObjectStartsTasksAnInactiveObjectsDoesNot) {
  int disabledRuns = 0, inactiveRuns = 0, destroyedRuns = 0;
  owner.SetEnabled(false);
  EXPECT_TRUE(owner.StartTask(CountFrames(&disabledRuns)));
  auto& inactive = scene.CreateObject("inactive").AddComponent<Component>();
  inactive.gameObject().SetActive(false);
  // The handle tests false when the start is refused. The counter also stays at 0, so creating the
  // coroutine object does not run any of its body.
  EXPECT_FALSE(inactive.StartTask(CountFrames(&inactiveRuns)));
  auto& destroyed = scene.CreateObject("destroyed").AddComponent<Component>();
  scene.Destroy(destroyed);
  EXPECT_FALSE(destroyed.StartTask(CountFrames(&destroyedRuns)));
  Frames(2);
  // One step inside StartTask and two frames.
  EXPECT_EQ(disabledRuns, 3);
  EXPECT_EQ(inactiveRuns + destroyedRuns, 0);
}

namespace {
// Disables itself in Awake after starting a task there.
struct DisablesItselfInAwake : Component {
  int runs = 0;
  void Awake() override {
    // The start comes first, while the component is still enabled, so disabling it afterwards acts
    // on a task that is already waiting.
    StartTask(CountFrames(&runs));
    SetEnabled(false);
  }
};
}  // namespace

TEST_F(FrameTasks, ATaskStartedInAwakeOutlivesItsOwnerBeingDisabledThere) {
  auto& c = scene.CreateObject("self-disabling").AddComponent<DisablesItselfInAwake>();
  Frames(2);
  EXPECT_FALSE(c.enabled());
  EXPECT_EQ(c.runs, 3);
}

namespace {
FrameTask StopSelf(Component* owner, TaskHandle* self, int* after) {
  co_await NextFrame{};
  // The task is executing while it is stopped, so its frame cannot simply be freed under it. It
  // runs on to the next wait and is not resumed from there, which keeps the increment from being
  // reached.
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
  // The task is given the address of h before h is assigned. That works because it waits a frame
  // before reading the handle, and by then StartTask has returned.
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
  // CountFrames waits for NextFrame, but in this segment it is resumed once per physics step, not
  // once per frame.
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
  // The scheduler task has no owning component; the reference to life is what ties it to the
  // scene.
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
  // Awake runs inside AddComponent, before the caller has the instance in hand, so the counter is
  // passed through a static that must be set beforehand.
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

  // Between BeginConstruction and EndConstruction, Awake is held back. That leaves time to set
  // deactivateAfter on the instance, and nextCounter after it, before Awake reads them.
  scene.BeginConstruction();
  auto& b = scene.CreateObject("b").AddComponent<StartsTaskInAwake>();
  b.deactivateAfter = true;
  StartsTaskInAwake::nextCounter = &dropped;
  scene.EndConstruction();
  Frames(2);
  EXPECT_EQ(dropped, 1);  // the first step ran inside Awake, then the task ended with its owner
}
