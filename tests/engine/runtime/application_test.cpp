/*
 * Drives an Application through Run and RunOneFrame in headless, window and offscreen mode and
 * checks what reaches the scene and what is left behind. Components in the scene record what they
 * are called with, and each test compares the record once the frames are done. The offscreen tests
 * share a fixture that opens an application and skips them when no OpenGL context can be had. They
 * put events into SDL's queue first and then run a frame, because it is the frame that takes
 * events off the queue and hands them on.
 */
#include <SDL2/SDL.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <vector>

#include "engine/core/debug_lines.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/window.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

// Callbacks go into one list as words, so a single comparison checks both which ones came and in
// what order. Updates are counted apart, as they would otherwise fill the list with an entry per
// frame.
struct AppEvents : Component {
  std::vector<std::string> seen;
  int updates = 0;
  void Update() override { ++updates; }
  void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

// Also notes its first run.
struct FirstRunEvents : AppEvents {
  // Shares the list with the application events, so the place of "start" shows which of them came
  // before the first run.
  void Start() override { seen.push_back("start"); }
};

// With frames at 0 a run has no limit and goes on until something asks to quit. The 90 by 160 size
// is what the screen and mouse tests calculate with.
ApplicationSettings Settings(RunMode mode, int frames) {
  ApplicationSettings s;
  s.mode = mode;
  s.frames = frames;
  s.window.width = 90;
  s.window.height = 160;
  return s;
}

}  // namespace

// Open succeeds in headless mode although it makes no window, and Run answers the number of frames
// it ran. The settings leave the frame time alone, so 1/60 s is the default step.
TEST(HeadlessApplication, RunsTheFrameLimitWithFixedFrameTimeAndNoGraphics) {
  Application app(Settings(RunMode::Headless, 25));
  ASSERT_TRUE(app.Open());
  EXPECT_FALSE(app.hasGraphics());
  EXPECT_EQ(Window::Current(), nullptr);
  Scene scene;
  AttachEngineSystems(scene, app);
  auto& events = scene.CreateObject("Events").AddComponent<AppEvents>();
  EXPECT_EQ(app.Run(scene), 25);
  EXPECT_EQ(events.updates, 25);
  EXPECT_FLOAT_EQ(scene.time.unscaledDeltaTime, 1.0f / 60.0f);
  // The screen size comes from the settings here, since there is no window to ask.
  EXPECT_EQ(Screen::width(), 90);
  EXPECT_EQ(Screen::height(), 160);
}

TEST(WindowApplication, StepsTheFixedFrameTimeWhenToldToAndTheClocksOtherwise) {
  struct Steps : Component {
    std::vector<float> seconds;
    void Update() override { seconds.push_back(scene().time.unscaledDeltaTime); }
  };
  // Application and scene are built anew for each case, so neither the clock nor the recorded
  // steps carry over.
  for (bool fixed : {true, false}) {
    ApplicationSettings s = Settings(RunMode::Window, 3);
    s.fixedFrameSeconds = 0.05f;
    s.fixedFrames = fixed;
    Application app(s);  // not opened: the frames run without a window
    Scene scene;
    auto& steps = scene.CreateObject("Steps").AddComponent<Steps>();
    ASSERT_EQ(app.Run(scene), 3);
    ASSERT_EQ(steps.seconds.size(), 3u);
    // Exact comparison is fine for the fixed case: the unscaled step is the 0.05f of the settings,
    // handed on without arithmetic. The other case looks at index 1, the second frame, which has a
    // frame before it to measure from.
    if (fixed)
      EXPECT_EQ(steps.seconds, std::vector<float>(3, 0.05f));
    else
      EXPECT_NE(steps.seconds[1], 0.05f) << "the wall clock's step between two frames run back to back";
  }
}

TEST(HeadlessApplication, DebugLinesDoNotPileUpWithoutARenderer) {
  ApplicationSettings s = Settings(RunMode::Headless, 50);
  s.debugLines = true;
  Application app(s);
  Scene scene;
  AttachEngineSystems(scene, app);
  struct Drawer : Component {
    // One line per frame: if nothing emptied the list, 50 would be left after the run.
    void Update() override { DebugLines::Add({0, 0, 0}, {1, 1, 1}); }
  };
  scene.CreateObject("Drawer").AddComponent<Drawer>();
  app.Run(scene);
  EXPECT_TRUE(DebugLines::lines().empty());
  // The switch is static and outlives this application, so it is put back for the tests that run
  // later in the same process.
  DebugLines::SetEnabled(false);
}

// No frame limit is set, so the request is the only thing that ends this run.
TEST(HeadlessApplication, StopsWhenTheSceneAsksToQuit) {
  Application app(Settings(RunMode::Headless, 0));
  Scene scene;
  AttachEngineSystems(scene, app);
  struct Quitter : Component {
    void Update() override {
      // The frame that asks to quit is still finished and counted, which is why Run answers 3 and
      // not 2.
      if (scene().time.frameCount == 3) scene().RequestQuit();
    }
  };
  scene.CreateObject("Quitter").AddComponent<Quitter>();
  EXPECT_EQ(app.Run(scene), 3);
}

// Tries both ways to a screenshot: the direct call, which answers false and logs, and the path in
// the settings, which leaves screenshotWritten() false after the run.
TEST(HeadlessApplication, ScreenshotWithoutGraphicsFailsWithALogLine) {
  testing_support::LogCapture log;
  ApplicationSettings s = Settings(RunMode::Headless, 1);
  s.screenshotPath = "build/never.png";
  Application app(s);
  EXPECT_FALSE(app.SaveScreenshot("build/never.png"));
  EXPECT_TRUE(log.Contains("[Screenshot]"));
  Scene scene;
  AttachEngineSystems(scene, app);
  app.Run(scene);
  EXPECT_FALSE(app.screenshotWritten());
}

// The application is opened without a frame limit, because most tests step it themselves with
// RunOneFrame. A skip in SetUp keeps the test body from running, so the bodies may use the window
// without checking it.
class OffscreenApplication : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<Application>(Settings(RunMode::Offscreen, 0));
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL context could be created; window events not tested";
  }
  std::unique_ptr<Application> app;
};

TEST_F(OffscreenApplication, WindowEventsReachTheSceneAndQuitEndsTheLoop) {
  Scene scene;
  AttachEngineSystems(scene, *app);
  auto& events = scene.CreateObject("Events").AddComponent<AppEvents>();
  // The event carries the id of the application's own window, as SDL addresses window events by
  // id. SDL_PushEvent copies the event into the queue, so the local may go out of scope.
  auto pushWindowEvent = [&](Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(app->window()->sdlWindow());
    SDL_PushEvent(&e);
  };
  app->RunOneFrame(scene);  // the component's first run
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Both queued events are handled within this one frame, in the order they were pushed. True
  // means that the loop should go on.
  EXPECT_TRUE(app->RunOneFrame(scene));
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(app->RunOneFrame(scene));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // Although the answer is false, the scene still hears of the quit: "quit" is the last entry in
  // the list below.
  EXPECT_FALSE(app->RunOneFrame(scene)) << "quit ends the loop";
  EXPECT_EQ(events.seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(OffscreenApplication, PauseAndResumeFollowOnlyLeavingAndEnteringMinimised) {
  Scene scene;
  AttachEngineSystems(scene, *app);
  auto& events = scene.CreateObject("Events").AddComponent<AppEvents>();
  app->RunOneFrame(scene);
  // In order, the six events cause nothing, nothing, pause, nothing, resume, nothing. They all
  // arrive in one frame, so the state has to be followed event by event and not just compared
  // between frames.
  for (Uint8 kind : {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED,
                     SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(app->window()->sdlWindow());
    SDL_PushEvent(&e);
  }
  app->RunOneFrame(scene);
  // Un-maximising is no resume, a second minimise no second pause; leaving it by maximising resumes.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"pause", "resume"}));
}

// The window's first focus arrives in the first frame, before any component has had its first
// run; every live component hears it, an inactive or disabled one does not.
TEST_F(OffscreenApplication, FocusAndPauseReachLiveComponentsBeforeTheirFirstRun) {
  Scene scene;
  AttachEngineSystems(scene, *app);
  auto& live = scene.CreateObject("Live").AddComponent<FirstRunEvents>();
  auto& disabled = scene.CreateObject("Disabled").AddComponent<FirstRunEvents>();
  // Both are switched off before the first frame, one through the component and the other through
  // its object, since either must be enough to keep the events away.
  disabled.SetEnabled(false);
  auto& inactive = scene.CreateObject("Inactive").AddComponent<FirstRunEvents>();
  inactive.gameObject().SetActive(false);
  for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(app->window()->sdlWindow());
    SDL_PushEvent(&e);
  }
  app->RunOneFrame(scene);
  EXPECT_EQ(live.seen, (std::vector<std::string>{"focus", "pause", "start"}));
  EXPECT_TRUE(disabled.seen.empty());
  EXPECT_TRUE(inactive.seen.empty());
}

// Addresses are compared, since code that holds a pointer to the window or its input must be able
// to go on using it after a second Open.
TEST_F(OffscreenApplication, OpeningAgainKeepsTheWindowAndItsInput) {
  Window* window = app->window();
  InputSource* input = &app->windowInput();
  EXPECT_TRUE(app->Open());
  EXPECT_EQ(app->window(), window);
  EXPECT_EQ(&app->windowInput(), input);
  Scene scene;
  AttachEngineSystems(scene, *app);
  EXPECT_TRUE(app->RunOneFrame(scene));
}

TEST_F(OffscreenApplication, ScreenshotOfTheSettingsIsWrittenOnTheLastFrame) {
  std::filesystem::create_directories("build/test_output");
  const std::string path = "build/test_output/application_last_frame.png";
  // A file left by an earlier run would satisfy the check for existence at the end.
  std::filesystem::remove(path);
  ApplicationSettings s = Settings(RunMode::Offscreen, 3);
  s.screenshotPath = path;
  // The fixture's application is closed before the second one opens, so that two are never open at
  // once.
  app.reset();
  Application withShot(s);
  ASSERT_TRUE(withShot.Open());
  Scene scene;
  AttachEngineSystems(scene, withShot);
  EXPECT_EQ(withShot.Run(scene), 3);
  EXPECT_TRUE(withShot.screenshotWritten());
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(OffscreenApplication, MouseAndKeyEventsBecomeInputWithTheOriginAtTheBottomLeft) {
  Scene scene;
  AttachEngineSystems(scene, *app);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  // SDL counts y downwards from the top while Input counts upwards from the bottom: in a window
  // 160 high, 40 becomes 160 - 40 = 120. The press is also reported as a touch, which is where the
  // position is read.
  down.button.y = 40;  // from the top
  SDL_PushEvent(&down);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // Only the key symbol is filled in and the scancode stays zero, so the key has to be recognised
  // by its symbol.
  key.key.keysym.sym = SDLK_SEMICOLON;
  SDL_PushEvent(&key);
  app->RunOneFrame(scene);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Semicolon));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 120}));
}
