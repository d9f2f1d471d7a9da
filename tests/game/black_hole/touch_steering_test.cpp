/*
 * Drives the hole with simulated fingers and with the pointer path, and checks where it ends up
 * and whether the level starts. A drag moves the hole by the finger's pixel delta divided by the
 * screen height, so on a height of 1920 a drag of 192 pixels is 0.1. Touches that begin on a
 * preventing element do not start the level, and a finger moves the hole once it is off that
 * element.
 */
#include <gtest/gtest.h>

#include <string>

#include "black_hole_fixture.hpp"

namespace {

using black_hole_test::HoleTest;
using engine::Vector2;
using engine::Vector3;
using pluxo::State;

// The helpers run exactly one frame per input event, so a press, a move and a lift are seen one by
// one and a delta spans a single frame.
class TouchSteeringTest : public HoleTest {
 protected:
  // One frame in which finger `finger` goes down at, moves to or lifts at `p`.
  void Down(Vector2 p, int finger = 0) {
    input.TouchDown(finger, p);
    Frames(1);
  }
  void Move(Vector2 p, int finger = 0) {
    input.TouchMove(finger, p);
    Frames(1);
  }
  void Up(Vector2 p, int finger = 0) {
    input.TouchUp(finger, p);
    Frames(1);
  }
  // Where the hole is relative to the character; once the level runs, both travel forward.
  Vector3 Offset() const { return HolePosition() - Vector3{0, 0, level->BallZ}; }
};

TEST_F(TouchSteeringTest, AFirstTouchStartsTheLevelWithoutMovingTheHole) {
  Down(OffUi);
  EXPECT_EQ(game->GameState(), State::Playing);
  // A press has no earlier position to compare with, so it must not produce a movement.
  EXPECT_NEAR(Vector3::Distance(Offset(), Vector3()), 0, 1e-6f);
  Move(OffUi + Vector2{96, 192});  // a twentieth of the screen height across, a tenth up
  EXPECT_NEAR(Offset().x, 0.05f, 1e-5f);
  EXPECT_NEAR(Offset().z, 0.1f, 1e-5f);
  EXPECT_EQ(Offset().y, 0);
}

TEST_F(TouchSteeringTest, ATouchOnAPreventingElementIsIgnoredUntilItIsDraggedOff) {
  Down(OnPrevent);
  Move(OnPrevent + Vector2{50, 0});
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "the level does not start";
  EXPECT_EQ(HolePosition(), Vector3()) << "nor does the hole move";
  Move(OffUi);  // off the element: steers from this frame, by this frame's delta
  // The delta starts at the finger's last position on the element, not at the touch-down, so the
  // 50 pixels dragged while prevented are not caught up.
  const Vector2 delta = OffUi - (OnPrevent + Vector2{50, 0});
  EXPECT_NEAR(HolePosition().x, delta.x / 1920, 1e-5f);
  EXPECT_NEAR(HolePosition().z, delta.y / 1920, 1e-5f);
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "dragging on is not a touch-down";
}

TEST_F(TouchSteeringTest, ATouchOnAnUntaggedElementSteersNormally) {
  Down(OnPlain);
  EXPECT_EQ(game->GameState(), State::Playing);
  Move(OnPlain + Vector2{-192, 0});
  EXPECT_NEAR(HolePosition().x, -0.1f, 1e-5f);
}

TEST_F(TouchSteeringTest, TheSameDragMovesTheSameDistanceOnScreensOfEqualHeight) {
  struct Case {
    int width, height;
    float expectedX;
  };
  // The 192 pixel drag gives 192 / 1920 = 0.1 for three different widths, and 192 / 960 = 0.2 once
  // the height is halved.
  for (const Case& c : {Case{1080, 1920, 0.1f}, Case{1440, 1920, 0.1f}, Case{720, 1920, 0.1f}, Case{1080, 960, 0.2f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);
    // The hole goes back to the origin before each case, and the finger is lifted after it, so no
    // movement or open touch carries over.
    holeObject->transform().SetPosition({});
    Down({100, 100});
    Move({292, 100});
    EXPECT_NEAR(HolePosition().x, c.expectedX, 1e-5f);
    Up({292, 100});
  }
}

TEST_F(TouchSteeringTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  Down({100, 960}, 0);
  Down({800, 960}, 1);
  Move({992, 960}, 1);
  EXPECT_EQ(HolePosition().x, 0) << "only the first touch steers";
  Up({100, 960}, 0);
  // The second finger moves from 992 back to 800, which is -192 / 1920 = -0.1. Its earlier move of
  // +192 was ignored and is not made up for now.
  Move({800, 960}, 1);
  EXPECT_NEAR(HolePosition().x, -0.1f, 1e-5f) << "the remaining finger is the first touch now";
}

TEST_F(TouchSteeringTest, ClampMoveDropsEachAxisThatWouldLeaveTheBox) {
  struct Case {
    std::string what;
    Vector3 start;
    float ballZ;
    Vector3 step;
    Vector3 expected;
  };
  // A step that would leave the box is dropped whole on that axis, not shortened to the edge.
  // Along z the box is measured from BallZ: 2.28 + 0.05 = 2.33 is past the limit of 2.3, while
  // 12.28 + 0.01 with the character at 10 is only 2.29 ahead and passes.
  const Case cases[] = {
      {"just inside MaxX, outwards", {0.49f, 0, 0}, 0, {0.05f, 0, 0}, {0, 0, 0}},
      {"just inside MaxX, inwards", {0.49f, 0, 0}, 0, {-0.05f, 0, 0}, {-0.05f, 0, 0}},
      {"just inside -MaxX, outwards", {-0.49f, 0, 0}, 0, {-0.05f, 0, 0}, {0, 0, 0}},
      {"more than 2.3 ahead: x only", {0, 0, 2.28f}, 0, {0.1f, 0, 0.05f}, {0.1f, 0, 0}},
      {"the box travels with the character", {0, 0, 12.28f}, 10, {0, 0, 0.01f}, {0, 0, 0.01f}},
      {"below MinZ: z dropped", {0, 0, 9.72f}, 10, {0.1f, 0, -0.05f}, {0.1f, 0, 0}},
      {"y passes unchanged", {0, 0, 0}, 0, {0, 0.3f, 0}, {0, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holeObject->transform().SetPosition(c.start);
    level->BallZ = c.ballZ;
    // Called directly and without a frame, so neither the hole nor BallZ moves between setting
    // them and reading the result.
    const Vector3 result = touch->ClampMove(c.step);
    EXPECT_NEAR(Vector3::Distance(result, c.expected), 0, 1e-6f);
  }
}

TEST_F(TouchSteeringTest, PreventedTouchStaysPreventedThroughResume) {
  // Prevention and pausing are separate states. Resume undoes a pause but must not lift a
  // prevention, and only PreventTouch(false) does that here.
  hole->PreventTouch(true);
  EXPECT_FALSE(touch->enabled());
  hole->Resume();
  EXPECT_FALSE(touch->enabled());
  Down(OffUi);
  EXPECT_EQ(game->GameState(), State::WaitingToStart);
  // The finger is lifted while touch is still off, so the later press is a new touch and not the
  // rest of this one.
  Up(OffUi);
  hole->PreventTouch(false);
  EXPECT_TRUE(touch->enabled());
  hole->Pause();
  EXPECT_FALSE(touch->enabled());
  hole->Resume();
  EXPECT_TRUE(touch->enabled());
  Down(OffUi);
  EXPECT_EQ(game->GameState(), State::Playing);
}

TEST_F(TouchSteeringTest, ThePointerPathStartsOnPressAndSteersWhileHeld) {
  // The two flags are "pressed in this frame" and "held". No frames are run here, so the calls
  // alone drive the steering.
  touch->UpdateEditor({OnPrevent.x, OnPrevent.y, 0}, true, true);
  EXPECT_EQ(game->GameState(), State::WaitingToStart) << "a press on a preventing element is ignored";
  touch->UpdateEditor({OffUi.x, OffUi.y, 0}, true, true);
  EXPECT_EQ(game->GameState(), State::Playing);
  EXPECT_NEAR(Vector3::Distance(Offset(), Vector3()), 0, 1e-6f);
  touch->UpdateEditor({OffUi.x + 192, OffUi.y, 0}, false, true);
  EXPECT_NEAR(HolePosition().x, 0.1f, 1e-5f);
  touch->UpdateEditor({OffUi.x + 384, OffUi.y, 0}, false, false);
  EXPECT_NEAR(HolePosition().x, 0.1f, 1e-5f) << "released: nothing";

  touch->EditorInputActive = false;
  touch->UpdateEditor({OnPrevent.x, OnPrevent.y, 0}, true, true);
  // The new press moved nothing although it was far from the last pointer position. The drag of
  // -192 then takes the hole from 0.1 back to 0.
  touch->UpdateEditor({OnPrevent.x - 192, OnPrevent.y, 0}, false, true);
  EXPECT_NEAR(HolePosition().x, 0, 1e-5f) << "without the UI test it steers over elements too";
}

}  // namespace
