/*
 * Pushes SDL mouse and finger events into an offscreen Application and checks the touches Input
 * reports after each frame. Mouse and Finger only queue an event, and Frame makes the application
 * read the queue, so the way pushes are grouped between frames decides each touch's phase and
 * delta. Reported positions are pixels from the bottom left of a 90 x 160 window. A touch's index
 * can change when another one ends, but its fingerId does not.
 */
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/window.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"

using namespace engine;

namespace {

constexpr int Width = 90;
constexpr int Height = 160;

// A window's SDL events, pushed as the platform would, read back as the frame's touches.
class SdlTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationSettings s;
    s.mode = RunMode::Offscreen;
    s.window.width = Width;
    s.window.height = Height;
    app = std::make_unique<Application>(s);
    if (!app->Open()) GTEST_SKIP() << "No offscreen OpenGL context could be created; SDL touches not tested";
    AttachEngineSystems(scene, *app, {nullptr, false});
  }

  // Passing SDL_TOUCH_MOUSEID as "which" marks the event as one that SDL derived from a finger.
  // Motion and button events use different members of the SDL_Event union, so each kind fills its
  // own.
  void Mouse(Uint32 type, int x, int yFromTop, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = yFromTop;
      // Marks the left button as held. Without it the move is a hover, which makes no touch.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = yFromTop;
    }
    SDL_PushEvent(&e);
  }
  // Finger positions are fractions of the window, from the top left.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float yFromTop) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = yFromTop;
    SDL_PushEvent(&e);
  }
  void Frame() { app->RunOneFrame(scene); }

  std::unique_ptr<Application> app;
  // Declared after app and so destroyed before it: the scene goes while the application it is
  // attached to still exists.
  Scene scene;
};

}  // namespace

TEST_F(SdlTouchTest, MouseDragIsTouchZeroThroughEveryPhase) {
  struct Step {
    Uint32 event;  // 0: no event this frame
    int x, yFromTop;
    TouchPhase phase;
    Vector2 position, delta;  // origin at the bottom left
  };
  // Deltas run from frame to frame with y turned over: 150 from the top is 160 - 150 = 10, then
  // 140 is 20, so the second step moves by (4, 10). The release brings a move of its own, from x 4
  // to 6, which must show in the Ended delta.
  const Step steps[] = {
      {SDL_MOUSEBUTTONDOWN, 10, 150, TouchPhase::Began, {10, 10}, {0, 0}},
      {SDL_MOUSEMOTION, 14, 140, TouchPhase::Moved, {14, 20}, {4, 10}},
      {0, 0, 0, TouchPhase::Stationary, {14, 20}, {0, 0}},
      {SDL_MOUSEMOTION, 4, 145, TouchPhase::Moved, {4, 15}, {-10, -5}},
      {SDL_MOUSEBUTTONUP, 6, 145, TouchPhase::Ended, {6, 15}, {2, 0}},
  };
  for (const Step& s : steps) {
    if (s.event) Mouse(s.event, s.x, s.yFromTop);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << "event " << s.event;
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, s.phase) << "event " << s.event;
    EXPECT_EQ(t.position, s.position) << "event " << s.event;
    EXPECT_EQ(t.deltaPosition, s.delta) << "event " << s.event;
  }
  // An ended touch is reported for one frame and is gone in the next.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlTouchTest, MouseMovesWithoutTheButtonMakeNoTouch) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 30;
  e.motion.y = 30;
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), (Vector3{30, 130, 0}));
}

TEST_F(SdlTouchTest, FingersAreTouchesAndTheRemainingFingerBecomesTheFirstWhenTheFirstLifts) {
  // The fingers land in separate frames, so the first is already Stationary when the second is
  // Began.
  Finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f);
  Frame();
  Finger(SDL_FINGERDOWN, 502, 0.25f, 0.75f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{45, 80}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  // 0.25 * 90 = 22.5 across and (1 - 0.75) * 160 = 40 up.
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{22.5f, 40}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  Finger(SDL_FINGERUP, 501, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, 502, 0.25f, 0.5f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2) << "the lifted finger is seen ending";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{0, 40}));

  Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  const Touch& first = Input::GetTouch(0);
  // SDL's finger 502 got id 1 by landing second. Lifting 501 moves its touch to index 0 but does
  // not renumber it.
  EXPECT_EQ(first.fingerId, 1) << "it keeps its own id";
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  EXPECT_EQ(first.deltaPosition, (Vector2{22.5f, 0}));
}

TEST_F(SdlTouchTest, MouseCopiesOfFingersMakeNoSecondTouch) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  // This is the finger's own place: 0.5 * 90 = 45 and 0.5 * 160 = 80 from the top. If the copy
  // counted, one finger would give two touches and a pressed mouse button.
  Mouse(SDL_MOUSEBUTTONDOWN, 45, 80, SDL_TOUCH_MOUSEID);
  Frame();
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
  Mouse(SDL_MOUSEMOTION, 45, 40, SDL_TOUCH_MOUSEID);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 40}));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlTouchTest, MouseDragWhileAFingerIsDownIsTheNextTouch) {
  Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  Frame();
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 150);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The finger holds id 0, so the drag takes 1.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
  // The finger's Ended frame has to pass first, as the finger still counts as a touch in it.
  Frame();
  Mouse(SDL_MOUSEMOTION, 20, 150);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved) << "the drag steers as the first touch now";
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 0}));
}
