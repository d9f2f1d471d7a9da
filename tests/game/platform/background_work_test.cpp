// Background work on a worker thread (native) and on the main loop (the web's path): each piece
// runs once, in order of its due time, never inside the call that posted it, and what it hands
// over reaches the main thread at the end of a frame.
#include "game/platform/background_work.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "background_work_mode.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "scene_fixture.hpp"

using pluxo::BackgroundWork;
using pluxo::MainThreadHandover;
using Mode = pluxo::BackgroundWork::Mode;
using namespace std::chrono_literals;

namespace {

class BackgroundWorkTest : public testing_support::SceneTest, public ::testing::WithParamInterface<Mode> {
 protected:
  // Each test needs the handover on its scene, since posted answers are delivered by that scene's
  // frames.
  void SetUp() override { MainThreadHandover::Install(scene); }

  // Work that notes `name` and the thread it ran on.
  BackgroundWork::Work Note(std::string name) {
    // The lock is held for the name and the flags together. A test that has seen the name through
    // Ran(), which takes the same lock, can then read the flags without racing the worker. The
    // work captures the fixture, so a runner must be gone before the fixture is; the tests keep
    // theirs local.
    return [this, name = std::move(name)] {
      std::lock_guard lock(mutex);
      ran.push_back(name);
      if (std::this_thread::get_id() == mainThread)
        ranOnMain = true;
      else
        ranOffMain = true;
    };
  }
  std::vector<std::string> Ran() {
    std::lock_guard lock(mutex);
    return ran;
  }
  // Runs frames, a millisecond apart, until `count` pieces have run or three seconds have passed.
  void AwaitRuns(size_t count) {
    // Frames are run even in worker mode, because in main-loop mode nothing would run without
    // them. On timeout this simply returns, and the caller's own check reports what is missing.
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (Ran().size() < count && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(1ms);
      Frames(1);
    }
  }

  std::mutex mutex;
  std::vector<std::string> ran;
  bool ranOnMain = false;
  bool ranOffMain = false;
  const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_P(BackgroundWorkTest, WorkRunsOnceInOrderOfItsDueTimeThenOfPosting) {
  BackgroundWork work(GetParam());
  const auto now = BackgroundWork::Clock::now();
  // Posted out of order on purpose. "now" overtakes two timed pieces, and the two due at 200 ms
  // share one exact time, so only the order of posting can decide between them.
  work.RunAt(now + 400ms, Note("late"));
  work.RunAt(now + 200ms, Note("middle 1"));
  work.Run(Note("now"));
  work.RunAt(now + 200ms, Note("middle 2"));
  AwaitRuns(4);
  // Extra frames after the fourth run give a piece that wrongly runs twice a chance to show.
  Frames(3);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"now", "middle 1", "middle 2", "late"}));
}

TEST_P(BackgroundWorkTest, WorkRunsOnAWorkerOrOnTheMainThreadAsItsModeSays) {
  BackgroundWork work(GetParam());
  EXPECT_EQ(work.mode(), GetParam());
  work.Run(Note("x"));
  AwaitRuns(1);
  ASSERT_EQ(Ran().size(), 1u);
  EXPECT_EQ(ranOnMain, GetParam() == Mode::MainLoop);
  EXPECT_EQ(ranOffMain, GetParam() == Mode::WorkerThread);
}

TEST_P(BackgroundWorkTest, NothingRunsBeforeItsTime) {
  BackgroundWork work(GetParam());
  // Ten seconds is far beyond the test's length, so the piece is still waiting when the runner
  // goes out of scope.
  work.RunAt(BackgroundWork::Clock::now() + 10s, Note("later"));
  work.Run(Note("now"));
  AwaitRuns(1);
  std::this_thread::sleep_for(20ms);
  Frames(2);
  EXPECT_EQ(Ran(), (std::vector<std::string>{"now"}));
}

TEST_P(BackgroundWorkTest, WhatWorkHandsOverArrivesOnTheMainThreadAtTheEndOfAFrame) {
  BackgroundWork work(GetParam());
  std::vector<std::thread::id> answeredOn;
  // The inner function runs on the main thread in either mode, so the list needs no lock. It is
  // checked as empty before any frame has run.
  work.Run(
      [&answeredOn] { MainThreadHandover::Post([&answeredOn] { answeredOn.push_back(std::this_thread::get_id()); }); });
  EXPECT_TRUE(answeredOn.empty()) << "never answered inside the call";
  const auto until = std::chrono::steady_clock::now() + 3s;
  while (answeredOn.empty() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
    Frames(1);
  }
  EXPECT_EQ(answeredOn, (std::vector<std::thread::id>{mainThread}));
}

TEST_P(BackgroundWorkTest, DroppingTheRunnerDropsWorkNotBegun) {
  auto work = std::make_unique<BackgroundWork>(GetParam());
  work->RunAt(BackgroundWork::Clock::now() + 300ms, Note("dropped"));
  work.reset();
  // The wait outlasts the 300 ms due time, so a piece that survived the runner would have run by
  // the time the frames are done.
  std::this_thread::sleep_for(350ms);
  Frames(3);
  EXPECT_TRUE(Ran().empty());
}

TEST_P(BackgroundWorkTest, DroppingTheRunnerWaitsForThePieceUnderWay) {
  auto work = std::make_unique<BackgroundWork>(GetParam());
  std::atomic<bool> finished{false};
  std::atomic<bool> begun{false};
  work->Run([&] {
    begun = true;
    std::this_thread::sleep_for(20ms);
    finished = true;
  });
  // Waits for the piece to begin, for at most 1000 rounds. On the main loop it runs to its end
  // inside Frames. On a worker, the reset most likely comes during its 20 ms sleep, and the
  // destructor must wait for it.
  for (int i = 0; i < 1000 && !begun; ++i) {
    std::this_thread::sleep_for(1ms);
    Frames(1);
  }
  ASSERT_TRUE(begun);
  work.reset();
  EXPECT_TRUE(finished);
}

TEST_P(BackgroundWorkTest, TheSelectedModeIsTheOneNewRunnersTake) {
  testing_support::BackgroundWorkMode selected(GetParam());
  EXPECT_EQ(BackgroundWork::DefaultMode(), GetParam());
  // A runner built without a mode takes the selected default, which is how code that never names a
  // mode is tested in both.
  EXPECT_EQ(BackgroundWork().mode(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundWorkTest, ::testing::Values(Mode::WorkerThread, Mode::MainLoop),
                         [](const auto& testInfo) { return testing_support::BackgroundWorkModeName(testInfo.param); });

// A plain test outside the fixture, so no mode has been selected and the built-in default shows.
TEST(BackgroundWorkDefault, NativeRunnersUseWorkerThreads) {
  EXPECT_EQ(BackgroundWork::DefaultMode(), Mode::WorkerThread);
}

}  // namespace
