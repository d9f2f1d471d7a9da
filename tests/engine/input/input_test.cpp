/*
 * Checks how raw touch, mouse, key and text events become the per-frame state that game code
 * polls. A test pushes events into a scripted source, runs a frame in which InputSystem takes them
 * in, and then reads the static Input class. Events pushed before one Frame call belong to the
 * same frame unless NextFrame separates them. The typing tests turn events into short strings so
 * that a whole frame can be compared at once, and the last test polls a source directly, without a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "scene_fixture.hpp"

using namespace engine;

namespace {

// Drives Input frame by frame from a scripted source, as the frame loop does.
class InputTest : public testing_support::SceneTest {
 protected:
  // Input is static and outlives the fixture's scene, so it is reset before and after each test;
  // otherwise a held finger or key would leak into the next one.
  void SetUp() override {
    Input::Reset();
    scene.AddSystem<InputSystem>(source);
  }
  void TearDown() override { Input::Reset(); }
  // Runs one frame with whatever has been pushed for it.
  void Frame() { Frames(1); }

  ScriptedInputSource source;
};

}  // namespace

// Each row feeds at most one event and runs one frame; "none" feeds nothing, which makes the touch
// Stationary. The delta is measured from the previous frame: (110, 230) after (100, 200) gives
// (10, 30). The final up has moved as well, so Ended still carries (0, 10).
TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltasSinceLastFrame) {
  struct Step {
    const char* action;
    Vector2 position;
    TouchPhase phase;
    Vector2 delta;
  };
  const Step steps[] = {
      {"down", {100, 200}, TouchPhase::Began, {0, 0}},      {"move", {110, 230}, TouchPhase::Moved, {10, 30}},
      {"none", {110, 230}, TouchPhase::Stationary, {0, 0}}, {"move", {105, 230}, TouchPhase::Moved, {-5, 0}},
      {"up", {105, 240}, TouchPhase::Ended, {0, 10}},
  };
  for (const Step& s : steps) {
    std::string a = s.action;
    if (a == "down") source.TouchDown(7, s.position);
    if (a == "move") source.TouchMove(7, s.position);
    if (a == "up") source.TouchUp(7, s.position);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1) << a;
    const Touch& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "platform id 7 becomes finger 0";
    EXPECT_EQ(t.phase, s.phase) << a;
    EXPECT_EQ(t.position, s.position) << a;
    EXPECT_EQ(t.deltaPosition, s.delta) << a;
  }
  Frame();
  EXPECT_EQ(Input::touchCount(), 0) << "an ended touch is gone the frame after";
}

// The delta spans the whole frame: (0, 0) to (5, 0) to (5, 8) gives (5, 8), not just the last step
// (0, 8). Began wins over Moved, so code waiting for a new touch does not miss it.
TEST_F(InputTest, SeveralMovesInOneFrameAddUpAndABeganTouchStaysBegan) {
  source.TouchDown(1, {0, 0});
  source.TouchMove(1, {5, 0});
  source.TouchMove(1, {5, 8});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 8}));
}

// A touch has one phase per frame, so the release is held back until the second frame. Without
// that, code polling once per frame would never see the tap begin.
TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  source.TouchDown(3, {50, 50});
  source.TouchUp(3, {50, 50});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The index given to GetTouch and the finger id are separate things. When finger 0 leaves, finger
// 1 moves to index 0 but keeps its id; the new finger is then appended at index 1 and gets the
// free id 0.
TEST_F(InputTest, FingersKeepTheirIdsAndTheLowestFreeIdIsReused) {
  source.TouchDown(100, {0, 0});
  source.TouchDown(200, {10, 0});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  source.TouchUp(100, {0, 0});
  Frame();
  // Two frames are needed: the first still reports the lifted finger as Ended, and the second
  // drops it.
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the second finger is now the first touch, with its id";
  source.TouchDown(300, {20, 0});
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a new finger takes the lowest free id";
}

// A cancel reports its own phase for a frame, so that game code can tell an interrupted touch from
// a lifted finger.
TEST_F(InputTest, CancelledTouchEndsAsCancelled) {
  source.TouchDown(1, {0, 0});
  Frame();
  source.Push(InputEvent::Touch(InputEvent::Kind::TouchCancel, 1, {3, 3}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

// Button 0 feeds both the mouse queries and a simulated touch, so code written for touches also
// works with a mouse. Moving from (30, 40) to (35, 60) with the button held gives the delta (5,
// 20).
TEST_F(InputTest, LeftMouseButtonActsAsFingerZero) {
  source.MouseMove({30, 40});
  source.MouseDown(0, {30, 40});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  source.MouseMove({35, 60});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "down only in the frame it happened";
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 20}));
  EXPECT_EQ(Input::mousePosition(), (Vector3{35, 60, 0}));
  source.MouseUp(0, {35, 60});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Button 1 still answers the mouse queries, but only button 0 makes a touch.
TEST_F(InputTest, OtherMouseButtonsAndPlainMovesMakeNoTouch) {
  source.MouseMove({5, 5});
  source.MouseDown(1, {5, 5});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), (Vector3{5, 5, 0}));
}

// The mouse counterpart of the one-frame tap: the release is delayed by a frame, so down and up
// are not reported together.
TEST_F(InputTest, ClickWithinOneFrameIsSeenDownThenUp) {
  source.MouseDown(0, {1, 1});
  source.MouseUp(0, {1, 1});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// GetKeyDown and GetKeyUp hold for a single frame, while GetKey stays true from the press until
// the release.
TEST_F(InputTest, KeysReportTheFrameTheyWentDownAndUp) {
  source.KeyDown(KeyCode::Semicolon);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Semicolon));
  EXPECT_TRUE(Input::GetKey(KeyCode::Semicolon));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Semicolon));
  EXPECT_TRUE(Input::GetKey(KeyCode::Semicolon));
  source.KeyUp(KeyCode::Semicolon);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Semicolon));
  EXPECT_FALSE(Input::GetKey(KeyCode::Semicolon));
}

// Events without a matching press, and button or key numbers out of range, must leave the state
// unchanged. Queries with such numbers answer false.
TEST_F(InputTest, StrayEventsAreIgnored) {
  source.TouchMove(9, {1, 1});  // a finger that never went down
  source.TouchUp(9, {1, 1});
  source.MouseUp(0, {1, 1});  // a button that is not held
  source.KeyUp(KeyCode::Escape);
  source.Push(InputEvent::Mouse(InputEvent::Kind::MouseDown, 42, {1, 1}));  // no such button
  source.Push(InputEvent::Key(InputEvent::Kind::KeyDown, static_cast<KeyCode>(9999)));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(42));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "an index out of range reads a blank touch";
}

TEST_F(InputTest, InputIsReadBeforeComponentsUpdate) {
  struct Reader : Component {
    // Starts at -1, so that a component that was never updated differs from one that saw no
    // touches.
    int seenTouches = -1;
    void Update() override { seenTouches = Input::touchCount(); }
  };
  auto& reader = scene.CreateObject("Reader").AddComponent<Reader>();
  source.TouchDown(1, {0, 0});
  Frame();
  EXPECT_EQ(reader.seenTouches, 1);
}

// NextFrame closes a group of events, and each Frame call takes in one group. A whole gesture can
// thus be scripted in advance, and the source is empty only after the third frame.
TEST_F(InputTest, ScriptedFramesAheadArriveOneFrameEach) {
  source.TouchDown(1, {0, 0});
  source.NextFrame();
  source.TouchMove(1, {0, 10});
  source.NextFrame();
  source.TouchUp(1, {0, 10});
  const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  EXPECT_FALSE(source.empty());
  for (TouchPhase phase : expected) {
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, phase);
  }
  EXPECT_TRUE(source.empty());
}

namespace {

// Appends S for Shift and C for Control to the key's number, so key 5 pressed with Shift reads
// "down 5S". Other modifiers are not shown.
std::string Describe(const InputEvent& e) {
  using K = InputEvent::Kind;
  std::string shift = e.modifiers & ModifierShift ? "S" : "", control = e.modifiers & ModifierControl ? "C" : "";
  switch (e.kind) {
    case K::KeyDown:
      return "down " + std::to_string(static_cast<int>(e.key)) + shift + control;
    case K::KeyRepeat:
      return "repeat " + std::to_string(static_cast<int>(e.key)) + shift + control;
    case K::TextInput:
      return "text " + std::string(e.text.view());
    case K::TextComposition:
      return "compose " + std::string(e.text.view());
    default:
      return "other";
  }
}

std::vector<std::string> Typing() {
  std::vector<std::string> out;
  for (const InputEvent& e : Input::typing()) out.push_back(Describe(e));
  return out;
}

std::string Key(KeyCode k) { return std::to_string(static_cast<int>(k)); }

}  // namespace

// Modifiers are recorded with each event, not read at the end of the frame: the arrow presses keep
// their S although Shift is released before the frame runs. The expected lists hold no entries for
// the modifier keys themselves.
TEST_F(InputTest, TypingKeepsItsOrderAndEachPressItsModifiers) {
  source.TypeText("ab");
  source.KeyDown(KeyCode::LeftShift);
  source.PressKey(KeyCode::LeftArrow);
  source.RepeatKey(KeyCode::LeftArrow);
  source.KeyUp(KeyCode::LeftShift);
  source.KeyDown(KeyCode::RightControl);
  source.PressKey(KeyCode::A);
  source.ComposeText("ka");
  Frame();
  EXPECT_EQ(Typing(), (std::vector<std::string>{"text ab", "down " + Key(KeyCode::LeftArrow) + "S",
                                                "repeat " + Key(KeyCode::LeftArrow) + "S",
                                                "down " + Key(KeyCode::A) + "C", "compose ka"}));
  // Control is still held; Shift, let go in the frame it went down, is not.
  source.PressKey(KeyCode::Backspace);
  Frame();
  EXPECT_EQ(Typing(), (std::vector<std::string>{"down " + Key(KeyCode::Backspace) + "C"}));
  // Backspace shows up in the typing list and in the polled key state during the same frame.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
  source.KeyUp(KeyCode::RightControl);
  source.PressKey(KeyCode::Delete);
  Frame();
  EXPECT_EQ(Typing(), (std::vector<std::string>{"down " + Key(KeyCode::Delete)}));
  Frame();
  EXPECT_TRUE(Input::typing().empty()) << "typing lasts one frame";
}

// A text event carries at most 31 bytes, and a cut moves back to a character start. Thirty letters
// plus the three-byte euro sign would need 33 bytes, so the sign moves whole to the second piece:
// 30 and 3. With 28 letters it ends exactly at 31 and stays, leaving "b" alone. Empty text makes
// no event.
TEST(InputText, LongTextArrivesInPiecesThatNeverSplitACharacter) {
  struct Case {
    std::string text;
    std::vector<size_t> pieceSizes;
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes
  const Case cases[] = {
      {"", {}},
      {std::string(31, 'a'), {31}},
      {std::string(32, 'a'), {31, 1}},
      {std::string(30, 'a') + euro, {30, 3}},  // the euro sign would end past byte 31
      {std::string(28, 'a') + euro + "b", {31, 1}},
      {std::string(40, '\x80'), {31, 9}},  // no character start in reach: cut at the size
  };
  for (const Case& c : cases) {
    ScriptedInputSource source;
    source.TypeText(c.text);
    std::vector<InputEvent> events;
    source.Poll(events);
    std::vector<size_t> sizes;
    std::string joined;
    for (const InputEvent& e : events) {
      sizes.push_back(e.text.size);
      joined += e.text.view();
    }
    EXPECT_EQ(sizes, c.pieceSizes) << c.text.size();
    // Sizes alone would not show lost or swapped bytes, so the joined pieces must equal the input
    // as well.
    EXPECT_EQ(joined, c.text);
  }
}
