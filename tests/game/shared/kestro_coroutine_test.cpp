/*
 * Checks the helpers that run work for an owning component after a delay, at intervals, on the
 * next frame or at the end of a frame. Work is either a plain callback or a factory for a
 * FrameTask, and each timed form exists once for game time, which the time scale stretches, and
 * once for real time. The fixture supplies the owner, notes the game time of runs and advances the
 * scene in coarse frames. Pending work ends when its handle is stopped or its owner is deactivated
 * or destroyed.
 */
#include "game/shared/kestro_coroutine.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using pluxo::KestroCoroutine;
using testing_support::LogCapture;
using testing_support::SceneTest;

class KestroCoroutineTest : public SceneTest {
 protected:
  static constexpr float Dt = 0.1f;  // coarse frames keep the arithmetic readable
  Component& owner = scene.CreateObject("owner").AddComponent<Component>();
  std::vector<double> runs;  // game time of each run
  // The time is read when the action runs, not when it is made, so runs holds the moments of
  // execution.
  KestroCoroutine::Action Record() {
    return [this] { runs.push_back(scene.time.time); };
  }
  void Run(double seconds) { Seconds(seconds, Dt); }
};

TEST_F(KestroCoroutineTest, ZeroDelayRunsInsideTheCall) {
  // A negative delay counts as none, on both clocks. No frame is stepped here, so the work must
  // have run before the call returned.
  for (float delay : {0.0f, -1.0f}) {
    runs.clear();
    KestroCoroutine::RunDelayed(owner, delay, Record());
    EXPECT_EQ(runs.size(), 1u);
    KestroCoroutine::RunDelayedRealtime(owner, delay, Record());
    EXPECT_EQ(runs.size(), 2u);
  }
}

TEST_F(KestroCoroutineTest, DelayedWaitsGameTimeStretchedByTimeScale) {
  scene.time.timeScale = 0.5f;
  bool game = false, real = false;
  KestroCoroutine::RunDelayed(owner, 4, [&] { game = true; });
  KestroCoroutine::RunDelayedRealtime(owner, 4, [&] { real = true; });
  // At half speed 4 real seconds are only 2 game seconds, so the game-time delay of 4 needs 8 real
  // seconds in all.
  Run(4.0);
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  Run(4.0);
  EXPECT_TRUE(game);
}

TEST_F(KestroCoroutineTest, RepeatedCountedRunsAtOnceThenEachIntervalAndEndsAfterLastWait) {
  // With no first delay the five runs fall at 0, 1, 2, 3 and 4 s. The task still waits one
  // interval after the last run and ends at 5 s.
  KestroCoroutine::Handle h = KestroCoroutine::RunRepeated(owner, 0, 1, Record(), 5);
  ASSERT_EQ(runs.size(), 1u);
  Run(4.0);
  ASSERT_EQ(runs.size(), 5u);
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], static_cast<double>(i), 1e-4);
  EXPECT_TRUE(scene.tasks().IsRunning(h));  // still waiting the interval after the fifth run
  Run(1.0);
  EXPECT_FALSE(scene.tasks().IsRunning(h));
  EXPECT_EQ(runs.size(), 5u);
}

TEST_F(KestroCoroutineTest, RepeatedForeverUntilStopped) {
  // A count of -1 means no limit. The first delay of 1 s puts the runs at 1, 2 and 3 s.
  KestroCoroutine::Handle h = KestroCoroutine::RunRepeated(owner, 1, 1, Record(), -1);
  EXPECT_TRUE(runs.empty());
  Run(3.0);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_NEAR(runs[0], 1.0, 1e-4);
  owner.StopTask(h);
  Run(3.0);
  EXPECT_EQ(runs.size(), 3u);
}

TEST_F(KestroCoroutineTest, RepeatedEdgeCounts) {
  // A count of zero runs nothing, even though no first delay would hold the work back.
  KestroCoroutine::RunRepeated(owner, 0, 1, Record(), 0);
  Run(2.0);
  EXPECT_TRUE(runs.empty());
  KestroCoroutine::RunRepeated(owner, 0, 0, Record(), 4);  // no interval: back to back, inside the call
  EXPECT_EQ(runs.size(), 4u);
}

TEST_F(KestroCoroutineTest, RoutinesRunNestedAndAreWaitedFor) {
  std::vector<int> order;
  auto routine = [&]() -> FrameTask {
    order.push_back(1);
    co_await WaitSeconds{0.5f};
    order.push_back(2);
  };
  KestroCoroutine::RunRepeatedCoroutine(owner, 0, 1, routine, 2);
  EXPECT_EQ(order, (std::vector<int>{1}));
  Run(0.5);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Run(1.0);  // the interval starts after the routine ended
  // The first routine ends at 0.5 s, so the second starts at 1.5 s. Had the interval been counted
  // from the first start, the second would have begun at 1.0 s and already added its 2.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST_F(KestroCoroutineTest, NextFrameAndEndOfFrame) {
  int next = 0, endOfFrame = 0;
  KestroCoroutine::RunNextFrame(owner, [&] { ++next; });
  KestroCoroutine::RunAtTheEndOfTheFrame(owner, [&]() -> FrameTask {
    ++endOfFrame;
    co_return;
  });
  // Neither helper runs its work inside the call, even when called between frames; the next frame
  // then serves both.
  EXPECT_EQ(next + endOfFrame, 0);
  Frames(1);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(endOfFrame, 1);
  // Two more frames show that each piece of work runs only once.
  Frames(2);
  EXPECT_EQ(next + endOfFrame, 2);
}

TEST_F(KestroCoroutineTest, DeactivatingOwnerStopsPendingWork) {
  KestroCoroutine::RunDelayed(owner, 1, Record());
  KestroCoroutine::RunRepeatedRealtime(owner, 0.5f, 0.5f, Record(), -1);
  // Both tasks would have come due within the next 3 s, so an empty list means that deactivation
  // ended them.
  owner.gameObject().SetActive(false);
  Run(3.0);
  EXPECT_TRUE(runs.empty());
}

TEST_F(KestroCoroutineTest, ForeverWithoutAnIntervalRunsOncePerFrameInsteadOfHanging) {
  // A counted repeat without an interval runs back to back, but an endless one would never return
  // that way, so it has to give up control once per frame.
  for (float interval : {0.0f, -1.0f}) {
    SCOPED_TRACE(interval);
    runs.clear();
    KestroCoroutine::Handle game = KestroCoroutine::RunRepeated(owner, 0, interval, Record(), -1);
    KestroCoroutine::Handle real = KestroCoroutine::RunRepeatedRealtime(owner, 0, interval, Record(), -1);
    EXPECT_EQ(runs.size(), 2u) << "the first runs happen inside the calls";
    Frames(3);
    // Two runs inside the calls plus two tasks times three frames make 8.
    EXPECT_EQ(runs.size(), 8u);
    owner.StopTask(game);
    owner.StopTask(real);
    Frames(2);
    EXPECT_EQ(runs.size(), 8u);
  }
}

TEST_F(KestroCoroutineTest, DestroyingTheOwnerEndsItsTasks) {
  auto& doomed = scene.CreateObject("doomed").AddComponent<Component>();
  int runsOfDoomed = 0;
  KestroCoroutine::RunRepeated(
      doomed, 0.5f, 0.5f, [&] { ++runsOfDoomed; }, -1);
  KestroCoroutine::RunDelayedCoroutine(doomed, 1, [&]() -> FrameTask {
    ++runsOfDoomed;
    co_return;
  });
  // The control: the same repeat on an owner that survives. It runs at 0.5, 1.0, 1.5, 2.0 and 2.5
  // s, which gives the five runs expected at the end.
  KestroCoroutine::RunRepeated(owner, 0.5f, 0.5f, Record(), -1);
  Run(0.5);
  // At 0.5 s the repeat has run once and the delayed routine, due at 1 s, is still pending, so the
  // destruction below has to end both kinds of task.
  ASSERT_EQ(runsOfDoomed, 1);
  scene.Destroy(doomed.gameObject());
  Run(2.0);
  EXPECT_EQ(runsOfDoomed, 1);
  EXPECT_EQ(runs.size(), 5u) << "tasks of other owners go on";
}

TEST_F(KestroCoroutineTest, AnEmptyWorkItemIsLoggedAndRunsNothing) {
  using Start = std::function<void()>;
  const KestroCoroutine::Action noAction;
  const KestroCoroutine::RoutineFactory noRoutine;
  // Covers both kinds of empty work with delays, intervals and counts that would otherwise run at
  // once, later or endlessly.
  const std::vector<Start> starts = {
      [&] { KestroCoroutine::RunDelayed(owner, 0, noAction); },
      [&] { KestroCoroutine::RunDelayedCoroutine(owner, 0.5f, noRoutine); },
      [&] { KestroCoroutine::RunRepeated(owner, 0, 0.5f, noAction, 3); },
      [&] { KestroCoroutine::RunRepeatedCoroutine(owner, 0, 0.5f, noRoutine, -1); },
      [&] { KestroCoroutine::RunAtTheEndOfTheFrame(owner, noRoutine); },
      [&] { KestroCoroutine::RunNextFrame(owner, noRoutine); },
      [&] { KestroCoroutine::RunNextFrame(owner, noAction); },
      [&] { KestroCoroutine::RunDelayedRealtime(owner, 0.5f, noAction); },
      [&] { KestroCoroutine::RunDelayedCoroutineRealtime(owner, 0, noRoutine); },
      [&] { KestroCoroutine::RunRepeatedRealtime(owner, 0.5f, 0.5f, noAction, -1); },
      [&] { KestroCoroutine::RunRepeatedCoroutineRealtime(owner, 0, 0, noRoutine, 2); },
  };
  for (size_t i = 0; i < starts.size(); ++i) {
    SCOPED_TRACE(i);
    // A new capture for each case, so its line count belongs to that call alone.
    LogCapture log;
    starts[i]();
    Run(1.0);
    // One line in total, even for the endless repeats: the empty work is reported once and not on
    // every interval.
    EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_TRUE(log.Contains("[KestroCoroutine] Given an empty"));
  }
}

TEST_F(KestroCoroutineTest, EachFunctionWaitsOnItsOwnClock) {
  struct Case {
    const char* name;
    bool realtime;
    std::function<void(std::function<void()>)> start;
  };
  // Wraps a callback in a factory whose task runs it once and ends, so the routine forms can share
  // the counter used for the plain ones.
  auto routineOf = [](std::function<void()> work) {
    return [work]() -> FrameTask {
      work();
      co_return;
    };
  };
  // The repeated forms get a count of 1 and a 5 s interval, so they too can run only once within
  // the 2.2 s observed.
  const std::vector<Case> cases = {
      {"RunDelayed", false, [&](auto work) { KestroCoroutine::RunDelayed(owner, 1, work); }},
      {"RunDelayedCoroutine", false,
       [&](auto work) { KestroCoroutine::RunDelayedCoroutine(owner, 1, routineOf(work)); }},
      {"RunRepeated", false, [&](auto work) { KestroCoroutine::RunRepeated(owner, 1, 5, work, 1); }},
      {"RunRepeatedCoroutine", false,
       [&](auto work) { KestroCoroutine::RunRepeatedCoroutine(owner, 1, 5, routineOf(work), 1); }},
      {"RunDelayedRealtime", true, [&](auto work) { KestroCoroutine::RunDelayedRealtime(owner, 1, work); }},
      {"RunDelayedCoroutineRealtime", true,
       [&](auto work) { KestroCoroutine::RunDelayedCoroutineRealtime(owner, 1, routineOf(work)); }},
      {"RunRepeatedRealtime", true, [&](auto work) { KestroCoroutine::RunRepeatedRealtime(owner, 1, 5, work, 1); }},
      {"RunRepeatedCoroutineRealtime", true,
       [&](auto work) { KestroCoroutine::RunRepeatedCoroutineRealtime(owner, 1, 5, routineOf(work), 1); }},
  };
  // Half speed separates the clocks: a delay of 1 ends after 1 s on the real clock but after 2 s
  // on the game clock. The check at 1.2 s tells them apart, and by 2.2 s both are due.
  scene.time.timeScale = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ran = 0;
    c.start([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Run(1.2);  // 1.2 s real, 0.6 s game
    EXPECT_EQ(ran, c.realtime ? 1 : 0);
    Run(1.0);  // 2.2 s real, 1.1 s game
    EXPECT_EQ(ran, 1);
  }
}

TEST_F(KestroCoroutineTest, StoppingDuringANestedRoutineEndsTheRoutineToo) {
  std::vector<int> steps;
  auto routine = [&]() -> FrameTask {
    steps.push_back(1);
    co_await WaitSeconds{1.0f};
    steps.push_back(2);
  };
  // The handle belongs to the outer task, while the 1 s wait happens in the routine nested inside
  // it.
  KestroCoroutine::Handle h = KestroCoroutine::RunDelayedCoroutine(owner, 0, routine);
  ASSERT_EQ(steps, (std::vector<int>{1}));
  Run(0.5);
  // Stopped at 0.5 s, halfway through the routine's wait; if only the outer task ended, the
  // routine would still add its 2 at 1 s.
  owner.StopTask(h);
  Run(2.0);
  EXPECT_EQ(steps, (std::vector<int>{1}));
}

// A component that schedules its work from inside the frame, as game code does.
class SchedulesInUpdate : public Component {
 public:
  // Must be set before the first frame, since Update and the scheduled work write through it
  // unchecked.
  std::vector<std::string>* events = nullptr;
  int framesLeft = 1;
  void Update() override {
    // Lets only the first Update schedule anything, so later frames add no entries of their own.
    if (framesLeft-- <= 0) return;
    // Captured by value below, so each piece of work can compare the frame it runs in with the one
    // that scheduled it.
    const auto frame = gameObject().scene().time.frameCount;
    KestroCoroutine::RunAtTheEndOfTheFrame(*this, [this, frame]() -> FrameTask {
      events->push_back(gameObject().scene().time.frameCount == frame ? "end of the same frame" : "late");
      co_return;
    });
    KestroCoroutine::RunNextFrame(*this, [this, frame] {
      events->push_back(gameObject().scene().time.frameCount == frame + 1 ? "next frame" : "wrong frame");
    });
    // Added after both scheduling calls. Being first in the list therefore shows that neither
    // helper ran its work inside the call.
    events->push_back("update");
  }
};

TEST_F(KestroCoroutineTest, CalledInsideAFrameEndOfFrameRunsThatFrameAndNextFrameTheOneAfter) {
  std::vector<std::string> events;
  scene.CreateObject("scheduler").AddComponent<SchedulesInUpdate>().events = &events;
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"update", "end of the same frame"}));
  // The second of these frames adds nothing, so the next-frame work did not repeat.
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"update", "end of the same frame", "next frame"}));
}
