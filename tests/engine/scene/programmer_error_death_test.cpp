/*
 * Runs a table of programming mistakes against the scene, its Refs and its tasks, and checks how
 * each is reported. Every entry holds one act that serves both builds: a debug build must abort
 * with the assertion text, while a release build must log a message and carry on. The checks
 * inside an act therefore matter in release builds, where execution gets past the mistake.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/scene.hpp"
#include "engine/tasks/frame_task.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Its Update calls RunFrame again while the outer RunFrame is still on the stack.
class RunsItsOwnSceneFrame : public Component {
 public:
  void Update() override { gameObject().scene().RunFrame(Frame); }
};

// Has no wait in it, so a single resume takes it to its end. The counter shows whether the body
// ran a second time.
FrameTask Once(int* runs) {
  ++*runs;
  co_return;
}

struct Misuse {
  const char* name;
  std::function<void()> act;
  const char* assertion;   // what the debug build's abort says
  const char* releaseLog;  // what a release build logs instead, keeping its state; "" when it cannot go on
};

void PrintTo(const Misuse& misuse, std::ostream* os) { *os << misuse.name; }

const Misuse Misuses[] = {
    {"DeadRefDereferenced",
     [] {
       Scene scene;
       auto& object = scene.CreateObject("gone");
       Ref<SceneObject> ref(object);
       scene.Destroy(object);
       // Reading a member forces the dereference; the cast only silences the unused value.
       static_cast<void>(ref->name);
     },
     "A dead Ref is dereferenced", ""},
    {"RunFrameReentered",
     [] {
       Scene scene;
       scene.CreateObject("loop").AddComponent<RunsItsOwnSceneFrame>();
       scene.RunFrame(Frame);
       // One, not two: the nested call must not count as a frame.
       EXPECT_EQ(scene.time.frameCount, 1u);
     },
     "Scene::RunFrame is called from inside its own frame", "the call is ignored"},
    {"ParentFromAnotherSceneAtCreation",
     [] {
       Scene home, other;
       auto& foreign = other.CreateObject("foreign");
       auto& child = home.CreateObject("child", &foreign.transform());
       EXPECT_EQ(child.transform().parent(), nullptr);
       EXPECT_EQ(foreign.transform().children().size(), 0u);
     },
     "A parent from another scene", "under an object of another scene; it is made a root"},
    {"ParentFromAnotherSceneLater",
     [] {
       Scene home, other;
       auto& foreign = other.CreateObject("foreign");
       auto& child = home.CreateObject("child");
       child.transform().SetParent(&foreign.transform());
       EXPECT_EQ(child.transform().parent(), nullptr);
     },
     "A parent from another scene", "Cannot parent 'child' under an object of another scene"},
    {"TaskResumedAfterItEnded",
     [] {
       Scene scene;
       auto& owner = scene.CreateObject("owner").AddComponent<Component>();
       int runs = 0;
       FrameTask task = Once(&runs);
       task.handle().resume();  // run to its end outside any runner
       owner.StartTask(std::move(task));
       // Handing over the finished task must not run its body again, and the scheduler must not
       // keep it.
       EXPECT_EQ(runs, 1);
       EXPECT_EQ(scene.tasks().runningCount(), 0u);
     },
     "A frame task is resumed after it ended", "it is stopped instead"},
};

class ProgrammerErrorDeathTest : public ::testing::TestWithParam<Misuse> {};

#ifndef NDEBUG
TEST_P(ProgrammerErrorDeathTest, AbortsWithTheBrokenRule) {
  // In this style the death test's child process starts the test binary afresh instead of
  // continuing from a fork, which is sturdier when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GetParam().act(), std::string("Assertion failed: ") + GetParam().assertion);
}
#else
TEST_P(ProgrammerErrorDeathTest, ReleaseBuildLogsAndKeepsItsState) {
  // An empty text marks a mistake with no state to return to, so its act is not run here.
  if (std::string(GetParam().releaseLog).empty()) GTEST_SKIP() << "nothing sound to go on with";
  LogCapture log;
  GetParam().act();
  EXPECT_TRUE(log.Contains(GetParam().releaseLog));
}
#endif

INSTANTIATE_TEST_SUITE_P(Misuses, ProgrammerErrorDeathTest, ::testing::ValuesIn(Misuses),
                         [](const ::testing::TestParamInfo<Misuse>& misuse) { return misuse.param.name; });

}  // namespace
