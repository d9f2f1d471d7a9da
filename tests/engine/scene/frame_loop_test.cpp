/*
 * Runs scenes frame by frame with chosen frame times and checks the order of the stages, the
 * clocks, the life of tasks, the update order and the measured simulation time. Small systems,
 * components and tasks act as probes: they write to a journal, list or counter that the test owns,
 * and the test compares it after the frames. Those pointers have to be set before the frame that
 * first uses them. Tests that go through a table of clock or timing cases build a new Scene per
 * case, so that no time carries over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "scene_fixture.hpp"

using namespace engine;
using testing_support::SceneTest;

namespace {

using Journal = std::vector<std::string>;

// Notes one entry per hook. Components and tasks write to the same journal, so the order between
// the different kinds of callback can be read from it.
struct JournalSystem : SceneSystem {
  Journal* journal;
  explicit JournalSystem(Journal* j) : journal(j) {}
  void OnFrameBegin(Scene&) override { journal->push_back("system:FrameBegin"); }
  void OnPhysicsStep(Scene&, float) override { journal->push_back("system:PhysicsStep"); }
  void OnUpdate(Scene&) override { journal->push_back("system:Update"); }
  void OnRender(Scene&) override { journal->push_back("system:Render"); }
  void OnEndOfFrame(Scene&) override { journal->push_back("system:EndOfFrame"); }
};

struct JournalComponent : Component {
  Journal* journal = nullptr;
  std::string id;
  Ref<SceneObject> destroyInUpdate;
  // Without a journal the component stays silent. That lets it live through a frame that is not
  // being recorded, and through the scene's teardown, when OnDestroy still comes but the test's
  // local journal is gone.
  void Note(const char* what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The target is not torn down on the spot: it gets no further Update in this frame, but its
    // OnDestroy comes only after the end-of-frame stage.
    if (destroyInUpdate) scene().Destroy(*destroyInUpdate);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Waits once, for whatever the template argument names, then notes the text and ends. Only the
// pointer is kept across the wait, so the text must outlive the task, as a string literal does.
template <class Wait>
FrameTask NoteAfter(Journal* journal, const char* what) {
  co_await Wait{};
  journal->push_back(what);
}

// Counts once as soon as it is started and once more for each frame after that. It has no end of
// its own and stops only when its owner's tasks are ended.
FrameTask CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

}  // namespace

class FrameLoop : public SceneTest {};

TEST_F(FrameLoop, OneFrameRunsEveryStageInOrder) {
  Journal j;
  scene.AddSystem<JournalSystem>(&j);
  auto& old = scene.CreateObject("old").AddComponent<JournalComponent>();
  Frames(1);  // `old` has had its first run
  old.journal = &j;
  old.id = "old";
  auto& doomed = scene.CreateObject("doomed").AddComponent<JournalComponent>();
  doomed.journal = &j;
  doomed.id = "doomed";
  old.destroyInUpdate = doomed.gameObject();
  auto& fresh = scene.CreateObject("fresh").AddComponent<JournalComponent>();
  fresh.journal = &j;
  fresh.id = "fresh";
  old.StartTask(NoteAfter<WaitPhysicsStep>(&j, "task:PhysicsStep"));
  old.StartTask(NoteAfter<NextFrame>(&j, "task:NextFrame"));
  old.StartTask(NoteAfter<WaitEndOfFrame>(&j, "task:EndOfFrame"));
  // The system has already noted the frame that gave `old` its first run, and those entries are
  // not part of the comparison.
  j.clear();

  scene.RunFrame(scene.time.fixedDeltaTime);  // exactly one physics step

  // `doomed` and `fresh` have no FixedUpdate because their first run comes after the physics
  // stage. `doomed` is started but never updated, since `old` comes before it in the update order
  // and destroys it there. The task waiting for the next frame goes on after the component updates
  // and before the systems' update.
  EXPECT_EQ(j, (Journal{"system:FrameBegin", "old:FixedUpdate", "task:PhysicsStep", "system:PhysicsStep",
                        "doomed:Start", "fresh:Start", "old:Update", "fresh:Update", "task:NextFrame", "system:Update",
                        "system:Render", "task:EndOfFrame", "system:EndOfFrame", "doomed:OnDestroy"}));
  old.journal = fresh.journal = nullptr;  // the journal goes before the scene does
}

TEST_F(FrameLoop, ClocksFollowTimeScaleAndTheMaximumFrameStep) {
  struct Case {
    const char* name;
    float realDt, timeScale, maximumDeltaTime;
    int frames;
    float deltaTime;
    uint64_t physicsSteps;
  };
  // Expected steps are the scaled, clamped time divided by the 0.02 s physics step. Plain: 60
  // frames of 1/60 s make 1 s, so 50 steps. Half speed: 10 * 0.1 * 0.5 = 0.5 s, so 25. The hitch:
  // 4 frames of 2 s are cut to 0.25 s each, which makes 1 s and again 50.
  const Case cases[] = {
      {"plain 60 Hz", 1.0f / 60, 1.0f, 1.0f / 3, 60, 1.0f / 60, 50},
      {"half speed", 0.1f, 0.5f, 1.0f / 3, 10, 0.05f, 25},
      {"paused", 0.1f, 0.0f, 1.0f / 3, 10, 0.0f, 0},
      {"a long hitch is clamped", 2.0f, 1.0f, 0.25f, 4, 0.25f, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.time.timeScale = c.timeScale;
    s.time.maximumDeltaTime = c.maximumDeltaTime;
    int fixedUpdates = 0;
    struct CountsSteps : Component {
      int* n = nullptr;
      void FixedUpdate() override { ++*n; }
    };
    s.CreateObject("counter").AddComponent<CountsSteps>().n = &fixedUpdates;
    // Without this frame the counter would miss the physics steps of the first timed one, as a
    // component gets no FixedUpdate before its first run. It is also the extra 1 in the frame
    // count.
    s.RunFrame(0);  // first run, no time passes
    for (int i = 0; i < c.frames; ++i) s.RunFrame(c.realDt);
    EXPECT_EQ(s.time.frameCount, static_cast<uint64_t>(c.frames) + 1);
    // The unscaled clocks are not clamped: in the hitch case this stays 2 s while deltaTime is
    // 0.25 s.
    EXPECT_FLOAT_EQ(s.time.unscaledDeltaTime, c.realDt);
    EXPECT_NEAR(s.time.deltaTime, c.deltaTime, 1e-6);
    EXPECT_NEAR(s.time.unscaledTime, c.realDt * static_cast<float>(c.frames), 1e-4);
    EXPECT_NEAR(s.time.time, c.deltaTime * static_cast<float>(c.frames), 1e-4);
    EXPECT_EQ(s.time.physicsStepCount, c.physicsSteps);
    EXPECT_EQ(fixedUpdates, static_cast<int>(c.physicsSteps));
  }
}

// The step counts in the table of clock cases hold only for this fixed step of 0.02 s.
TEST_F(FrameLoop, DefaultClocks) {
  EXPECT_FLOAT_EQ(scene.time.fixedDeltaTime, 0.02f);
  EXPECT_EQ(scene.time.targetFrameRate, 60);
  EXPECT_EQ(scene.time.timeScale, 1.0f);
}

TEST_F(FrameLoop, BadFrameTimesAndTimeScalesAdvanceNothing) {
  // NaN compares false with everything, so a plain test for a negative value lets it through. Each
  // value is tried first as the frame time and then as the time scale of a good frame.
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    Scene s;
    s.RunFrame(bad);
    EXPECT_EQ(s.time.time, 0.0);
    EXPECT_EQ(s.time.unscaledTime, 0.0);
    s.time.timeScale = bad;
    s.RunFrame(0.1f);
    EXPECT_EQ(s.time.time, 0.0);
    EXPECT_EQ(s.time.physicsStepCount, 0u);
  }
}

TEST_F(FrameLoop, DeactivatingAnAncestorEndsTheTasksOfTheWholeSubtree) {
  auto& root = scene.CreateObject("root");
  auto& mid = scene.CreateObject("mid", &root.transform());
  auto& leaf = scene.CreateObject("leaf", &mid.transform());
  int onMid = 0, onLeaf = 0;
  mid.AddComponent<Component>().StartTask(CountFrames(&onMid));
  leaf.AddComponent<Component>().StartTask(CountFrames(&onLeaf));
  Frames(2);
  // Each task has counted 3: one at its start and one for each of the two frames.
  ASSERT_EQ(onMid + onLeaf, 6);
  root.SetActive(false);
  // Checked with no frame in between, so the tasks must have ended inside SetActive itself. The
  // tasks belong to the child and the grandchild, not to the object that was switched off.
  EXPECT_EQ(scene.tasks().runningCount(), 0u);
  root.SetActive(true);  // re-enabling does not bring ended tasks back
  Frames(2);
  EXPECT_EQ(onMid + onLeaf, 6);
}

namespace {

// Writes through `order` without a check, so the pointer must be set before the first frame.
struct Counter : Component {
  std::vector<int>* order = nullptr;
  int id = 0;
  void Update() override { order->push_back(id); }
};

}  // namespace

// Components leave the update list at any place, a few in one frame; the rest keep their order,
// and those that come back update last, in the order they came back.
TEST_F(FrameLoop, UpdatesKeepTheirOrderAsComponentsLeaveAndComeBack) {
  std::vector<int> order;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 8; ++i) {
    auto& o = scene.CreateObject("C" + std::to_string(i));
    auto& c = o.AddComponent<Counter>();
    c.order = &order;
    c.id = i;
    objects.push_back(&o);
  }
  Frames(1);
  struct Step {
    std::vector<int> off, on;  // objects deactivated, then activated, before the frame
    std::vector<int> updated;
  };
  // The steps build on each other: an object switched off stays off until a later step names it
  // under `on`. In the third step 5 returns and goes behind 6, not back between 4 and 6. In the
  // last one 7, 0 and 6 are added in the order they were activated, not by number.
  const Step steps[] = {
      {{5}, {}, {0, 1, 2, 3, 4, 6, 7}},
      {{7, 1}, {}, {0, 2, 3, 4, 6}},
      {{}, {5}, {0, 2, 3, 4, 6, 5}},
      {{0, 6}, {1}, {2, 3, 4, 5, 1}},
      {{}, {7, 0, 6}, {2, 3, 4, 5, 1, 7, 0, 6}},
  };
  for (size_t s = 0; s < std::size(steps); ++s) {
    for (int i : steps[s].off) objects[static_cast<size_t>(i)]->SetActive(false);
    for (int i : steps[s].on) objects[static_cast<size_t>(i)]->SetActive(true);
    order.clear();
    Frames(1);
    EXPECT_EQ(order, steps[s].updated) << "step " << s;
  }
}

namespace {

// Spends real time in the stage of the frame it is told to.
enum class Stage { FrameBegin, PhysicsStep, Update, SystemUpdate, Render, EndOfFrame };

// Spins on the steady clock, which never runs backwards, so at least the time asked for has passed
// on return.
void Spend(std::chrono::milliseconds wall) {
  const auto until = std::chrono::steady_clock::now() + wall;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Stage::Update matches none of these hooks, because it stands for the components' own updates.
// SlowUpdate spends the time for that case.
struct SlowSystem : SceneSystem {
  Stage stage;
  std::chrono::milliseconds wall;
  SlowSystem(Stage s, std::chrono::milliseconds w) : stage(s), wall(w) {}
  void OnFrameBegin(Scene&) override { At(Stage::FrameBegin); }
  void OnPhysicsStep(Scene&, float) override { At(Stage::PhysicsStep); }
  void OnUpdate(Scene&) override { At(Stage::SystemUpdate); }
  void OnRender(Scene&) override { At(Stage::Render); }
  void OnEndOfFrame(Scene&) override { At(Stage::EndOfFrame); }
  void At(Stage s) const {
    if (s == stage) Spend(wall);
  }
};

struct SlowUpdate : Component {
  std::chrono::milliseconds wall{0};
  void Update() override { Spend(wall); }
};

}  // namespace

// The simulation's share of a frame counts physics, components and tweens, never input or drawing.
TEST_F(FrameLoop, TheSimulationTimeCountsTheStagesThatSimulateOnly) {
  using std::chrono::milliseconds;
  // The wide gap leaves room for a slow machine: where the stage is not counted, the result may
  // exceed the 3 ms by almost 57 ms before the test fails.
  constexpr milliseconds Little{3}, Much{60};
  const struct {
    Stage stage;
    bool counted;
  } cases[] = {
      {Stage::FrameBegin, false},  {Stage::PhysicsStep, true}, {Stage::Update, true},
      {Stage::SystemUpdate, true}, {Stage::Render, false},     {Stage::EndOfFrame, false},
  };
  for (const auto& c : cases) {
    Scene frame;
    // Every frame spends a little in per-frame components, and much in the stage of the case.
    frame.CreateObject("little").AddComponent<SlowUpdate>().wall = Little;
    frame.AddSystem<SlowSystem>(c.stage, c.stage == Stage::Update ? milliseconds{0} : Much);
    if (c.stage == Stage::Update) frame.CreateObject("much").AddComponent<SlowUpdate>().wall = Much;
    EXPECT_EQ(frame.simulationWallSeconds(), 0) << "no frame has run";
    // A frame time of 0 would run no physics step, and the PhysicsStep case would then spend
    // nothing.
    frame.RunFrame(frame.time.fixedDeltaTime);  // one physics step
    const double seconds = frame.simulationWallSeconds();
    // An enum class has no stream output, so failure messages give the stage as its number,
    // counted from FrameBegin as 0.
    const int stage = static_cast<int>(c.stage);
    EXPECT_GE(seconds, std::chrono::duration<double>(Little).count()) << "stage " << stage;
    if (c.counted)
      EXPECT_GE(seconds, std::chrono::duration<double>(Much + Little).count()) << "stage " << stage;
    else
      EXPECT_LT(seconds, std::chrono::duration<double>(Much).count()) << "stage " << stage;
  }
}
