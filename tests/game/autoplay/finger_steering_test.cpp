#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/autoplay/finger_steering.hpp"
#include "scene_fixture.hpp"

using namespace pluxo;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

namespace {

constexpr Vector2 Screen{540, 960};
// 2 world units per screen height: a world step of 0.02 is a drag of 9.6 pixels.
constexpr SteeringLimits Limits{2, 960, 0.5f, -0.3f, 2.3f};

// A scripted finger whose touches the scene's input reads at the start of each frame.
class FingerSteeringTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    Input::Reset();
    scene.AddSystem<engine::InputSystem>(source);
  }
  void TearDown() override { Input::Reset(); }

  // The frame in which what the finger did reaches the game.
  void Frame() {
    Frames(1);
    finger.NextFrame();
  }

  // An image tagged to keep touches off the game, `size` pixels with its centre at `centre`.
  void Cover(Vector2 centre, Vector2 size) {
    if (!canvas) {
      canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
      canvas->screenSize = Screen;
      canvas->referenceResolution = Screen;  // reference units are pixels
      canvas->UpdateLayout();
    }
    engine::SceneObject& o = scene.CreateObject("Cover", &canvas->transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(centre - Screen * 0.5f);
    o.AddComponent<engine::Image>();
    o.tag = "UiPrevent";
  }

  engine::ScriptedInputSource source;
  Finger finger{source};
  engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(FingerSteeringTest, AFingerMakesOneUpdatePerFrameSeenThroughEveryPhase) {
  EXPECT_FALSE(finger.Lift()) << "not down";
  EXPECT_TRUE(finger.PutDown({100, 200}));
  EXPECT_FALSE(finger.DragTo({110, 200})) << "one update per frame";
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
  EXPECT_FALSE(finger.PutDown({0, 0})) << "already down";
  EXPECT_TRUE(finger.DragTo({110, 190}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_TRUE(finger.Lift());
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(FingerSteeringTest, AWorldStepIsADragOfItsLengthInScreenHeightsTimesSensitivity) {
  struct Case {
    Vector2 step;  // world x, world z
    Vector2 drag;  // pixels, screen right and up
  };
  const Case cases[] = {{{0.02f, 0}, {9.6f, 0}}, {{0, 0.02f}, {0, 9.6f}}, {{-0.01f, -0.005f}, {-4.8f, -2.4f}}};
  for (Vector2 screen : {Screen, Vector2{1080, 960}}) {
    for (const Case& c : cases) {
      Input::Reset();
      FingerSteering steering(finger, nullptr);
      ASSERT_TRUE(steering.Touch(screen));
      Frame();
      steering.Steer(c.step, Limits, screen);
      Frame();
      ASSERT_EQ(Input::touchCount(), 1);
      EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, c.drag.x, 1e-3f) << "width " << screen.x;
      EXPECT_NEAR(Input::GetTouch(0).deltaPosition.y, c.drag.y, 1e-3f) << "width " << screen.x;
      finger.Lift();
      Frame();
      Frame();
    }
  }
}

TEST_F(FingerSteeringTest, TheFingerStaysOffElementsThatKeepTouchesOffTheGame) {
  auto& ui = scene.AddSystem<engine::EventSystem>(scene);
  FingerSteering steering(finger, &ui);
  const Vector2 middle = *steering.StartPoint(Screen);
  EXPECT_EQ(middle, (Vector2{270, 288})) << "the middle of the lower half when nothing covers it";
  Cover({270, 300}, {200, 200});
  const std::optional<Vector2> start = steering.StartPoint(Screen);
  ASSERT_TRUE(start);
  EXPECT_FALSE(ui.IsOverElementWithTag(*start, FingerSteering::PreventTag));
  EXPECT_LT(Vector2::Distance(*start, middle), 200) << "close to the middle all the same";

  ASSERT_TRUE(steering.Touch(Screen));
  Frame();
  // Drag toward the covered middle: the finger lifts instead of going over it.
  const Vector2 towardCover = (Vector2{270, 300} - *start) * Limits.worldPerPixel();
  steering.Steer(towardCover, Limits, Screen);
  EXPECT_FALSE(finger.down());
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));
  // The next step puts it down at the start point again.
  steering.Steer({0.01f, 0}, Limits, Screen);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, *start);
}

TEST_F(FingerSteeringTest, TheFingerLiftsBeforeTheScreensEdgeAndNoFreePointMeansNoTouch) {
  FingerSteering steering(finger, nullptr);
  ASSERT_TRUE(steering.Touch(Screen));
  Frame();
  steering.Steer({0.5f, 0}, Limits, Screen);  // 240 pixels right of 270: past the margin
  EXPECT_FALSE(finger.down());

  auto& ui = scene.AddSystem<engine::EventSystem>(scene);
  Cover(Screen * 0.5f, Screen);
  FingerSteering covered(finger, &ui);
  EXPECT_FALSE(covered.StartPoint(Screen));
  Frame();
  EXPECT_FALSE(covered.Touch(Screen));
}
