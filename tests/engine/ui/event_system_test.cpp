/*
 * Checks which interface elements a point hits and which button a press and release then clicks.
 * Most tests place images by their offset from the canvas centre and query or tap the event system
 * directly, with no frame run. The raycast order is the base for the rest: the front hit decides
 * who receives a press, and a click also needs the release to land on the same button. The last
 * test goes the whole way, from scripted touches through the input system to a click.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/input/input.hpp"
#include "engine/input/input_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class EventSystemTest : public ui_testing::UiTest {
 protected:
  EventSystem& events = scene.AddSystem<EventSystem>(scene);

  // Keeps the order of the hits, front element first, so that tests can compare it as well as the
  // set of names.
  std::vector<std::string> HitNames(Vector2 p) {
    std::vector<std::string> names;
    for (const RaycastResult& r : events.RaycastAll(p)) names.push_back(r.gameObject->name);
    return names;
  }
  // The image on the same object is what the raycast hits; the button only reacts. The counter is
  // captured by reference and must outlive the last click.
  Button& AddButton(const std::string& name, Vector2 offset, Vector2 size, int& clicks, Transform* parent = nullptr) {
    Image& img = AddImage(name, offset, size, parent);
    Button& b = img.gameObject().AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  // Presses and releases pointer 0 at one point with no frame between, so any effect on a button
  // must come from these two calls themselves.
  void Tap(Vector2 p) {
    events.PointerDown(0, p);
    events.PointerUp(0, p);
  }
};

// Drawing goes down the tree, Back, then its child Front, then Middle, and hits come in reverse.
// At x = 10 all three overlap; x = -100 lies left of Middle's edge at -50, so only Back remains.
TEST_F(EventSystemTest, RaycastReturnsEveryHitTopMostFirst) {
  Image& back = AddImage("Back", {0, 0}, {400, 400});
  AddImage("Middle", {50, 0}, {200, 200});
  AddImage("Front", {0, 0}, {50, 50}, &back.transform());  // child of Back: drawn after it
  AddImage("Elsewhere", {-400, 0}, {50, 50});
  // Middle is a later sibling than Back, so it is drawn over Back and over Back's child.
  EXPECT_EQ(HitNames(At(10, 0)), (std::vector<std::string>{"Middle", "Front", "Back"}));
  EXPECT_EQ(HitNames(At(-100, 0)), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(HitNames(At(-300, 300)).empty());
}

TEST_F(EventSystemTest, SkipsNonTargetsInactiveObjectsAndNonBlockingGroups) {
  Image& plain = AddImage("NotTarget", {0, 0}, {100, 100});
  plain.raycastTarget = false;
  Image& hidden = AddImage("Hidden", {0, 0}, {100, 100});
  hidden.gameObject().SetActive(false);
  Image& groupRoot = AddImage("GroupRoot", {0, 0}, {100, 100});
  // The group's root is no target itself, so the result depends only on whether the group's
  // setting reaches the child. Turning blocking on brings back that child alone; the other two
  // images stay out for their own reasons.
  groupRoot.raycastTarget = false;
  auto& group = groupRoot.gameObject().AddComponent<CanvasGroup>();
  group.blocksRaycasts = false;
  AddImage("InGroup", {0, 0}, {100, 100}, &groupRoot.transform());
  EXPECT_TRUE(HitNames(At(0, 0)).empty());
  group.blocksRaycasts = true;
  EXPECT_EQ(HitNames(At(0, 0)), (std::vector<std::string>{"InGroup"}));
}

// The two images share one spot on different canvases, and the canvas with order 5 must win over
// the fixture's.
TEST_F(EventSystemTest, HigherSortingOrderCanvasIsHitFirst) {
  SceneObject& overlayRoot = scene.CreateObject("Overlay");
  Canvas& overlay = overlayRoot.AddComponent<Canvas>();
  overlay.sortingOrder = 5;
  overlay.screenSize = {1080, 1920};
  AddImage("Under", {0, 0}, {100, 100});
  AddImage("Over", {0, 0}, {100, 100}, &overlayRoot.transform());
  EXPECT_EQ(HitNames(At(0, 0)), (std::vector<std::string>{"Over", "Under"}));
}

// Two full-screen canvases, each with one image in the middle: the one drawn over the other
// takes the hit first.
struct OverlapCase {
  const char* name;
  int firstOrder, secondOrder;  // the first canvas is created first
  bool firstMovedToTheEnd;      // then made the last root
  std::vector<std::string> hits;
  // Found by GoogleTest when it prints a parameter, so a failure shows the case name instead of
  // the raw bytes of the struct.
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class OverlappingCanvases : public EventSystemTest, public testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlappingCanvases, TheCanvasDrawnLastIsHitFirst) {
  const OverlapCase& c = GetParam();
  // The fixture's own canvas must be out of the way, since the drawing order below is expected to
  // hold exactly two roots.
  canvas->gameObject().SetActive(false);
  Canvas* made[2] = {nullptr, nullptr};
  const char* names[2] = {"First", "Second"};
  int orders[2] = {c.firstOrder, c.secondOrder};
  for (int i = 0; i < 2; ++i) {
    SceneObject& root = scene.CreateObject(std::string(names[i]) + "Canvas");
    made[i] = &root.AddComponent<Canvas>();
    made[i]->sortingOrder = orders[i];
    made[i]->screenSize = {1080, 1920};
    AddImage(names[i], {0, 0}, {100, 100}, &root.transform());
  }
  // With equal orders the later root is drawn on top, so this move reverses the hits. In
  // SecondHigher it must change nothing: -2 is still below 0, because the sorting order counts
  // before the position among the roots.
  if (c.firstMovedToTheEnd) made[0]->transform().SetAsLastSibling();
  EXPECT_EQ(HitNames(At(0, 0)), c.hits);
  // The same order as the renderer's: the hits come in the reverse of the drawing order.
  std::vector<Canvas*> drawn;
  Canvas::RootsInDrawingOrder(scene, drawn);
  ASSERT_EQ(drawn.size(), 2u);
  // The last canvas drawn lies on top, and its only child is the image that must be hit first.
  EXPECT_EQ(drawn.back()->transform().GetChild(0)->gameObject().name, c.hits.front());
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlappingCanvases,
                         testing::Values(OverlapCase{"EqualOrders", 0, 0, false, {"Second", "First"}},
                                         OverlapCase{"EqualOrdersFirstMovedLast", 0, 0, true, {"First", "Second"}},
                                         OverlapCase{"FirstHigher", 3, 0, false, {"First", "Second"}},
                                         OverlapCase{"SecondHigher", -2, 0, true, {"Second", "First"}}),
                         [](const testing::TestParamInfo<OverlapCase>& param) { return param.param.name; });

TEST_F(EventSystemTest, ReusedResultListIsRefilled) {
  AddImage("Back", {0, 0}, {400, 400});
  AddImage("Front", {0, 0}, {100, 100});
  // Starts with a stale entry, so a call that appended instead of refilling would give three
  // results rather than two.
  std::vector<RaycastResult> results{{nullptr, nullptr}};
  events.RaycastAll(At(0, 0), results);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].gameObject->name, "Front");
  EXPECT_EQ(results[1].gameObject->name, "Back");
  EXPECT_EQ(results[0].graphic, results[0].gameObject->GetComponent<Image>());
  // x = 300 is outside Back's edge at 200, so the list must come back empty and not keep the
  // earlier hits.
  events.RaycastAll(At(300, 0), results);
  EXPECT_TRUE(results.empty());
}

// Both scenes have an image at the same screen point, and each event system must report only the
// one in the scene it was built with.
TEST_F(EventSystemTest, AnotherScenesCanvasesAreNotHit) {
  Scene other;
  SceneObject& otherRoot = other.CreateObject("OtherCanvas");
  otherRoot.AddComponent<Canvas>().screenSize = {1080, 1920};
  SceneObject& otherImage = other.CreateObject("OtherImage", &otherRoot.transform());
  otherImage.AddComponent<RectTransform>().sizeDelta = {200, 200};
  otherImage.AddComponent<Image>();
  EventSystem otherEvents(other);
  AddImage("Mine", {0, 0}, {100, 100});
  EXPECT_EQ(HitNames(At(0, 0)), std::vector<std::string>{"Mine"});
  std::vector<RaycastResult> otherHits;
  otherEvents.RaycastAll(At(0, 0), otherHits);
  ASSERT_EQ(otherHits.size(), 1u);
  EXPECT_EQ(otherHits[0].gameObject, &otherImage);
}

// The second press of the same pointer drops the first without a release, so Left gets no click.
// After the one release the pointer is no longer tracked and counts as over nothing.
TEST_F(EventSystemTest, SecondPressOfAFingerReplacesTheFirst) {
  int left = 0, right = 0;
  AddButton("Left", {-200, 0}, {100, 100}, left);
  AddButton("Right", {200, 0}, {100, 100}, right);
  events.PointerDown(0, At(-200, 0));
  events.PointerDown(0, At(200, 0));  // the release of the first press was lost
  events.PointerUp(0, At(200, 0));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);
  EXPECT_FALSE(events.IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, FingersReleaseInAnyOrder) {
  int a = 0, b = 0, c = 0;
  AddButton("A", {-300, 0}, {100, 100}, a);
  AddButton("B", {0, 0}, {100, 100}, b);
  AddButton("C", {300, 0}, {100, 100}, c);
  events.PointerDown(1, At(-300, 0));
  events.PointerDown(2, At(0, 0));
  events.PointerDown(3, At(300, 0));
  // Releasing the middle finger first checks that removing its record leaves those of fingers 1
  // and 3 intact.
  events.PointerUp(2, At(0, 0));
  EXPECT_TRUE(events.IsPointerOverGameObject(1));
  EXPECT_TRUE(events.IsPointerOverGameObject(3));
  // Finger 3 moves 500 up, far outside C's 50 units of half height, so its release is no click.
  events.PointerMove(3, At(300, 500));
  events.PointerUp(1, At(-300, 0));
  events.PointerUp(3, At(300, 500));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);  // released away from its button
}

TEST_F(EventSystemTest, TapClicksOnlyTheTopMostButton) {
  int lower = 0, upper = 0;
  AddButton("Lower", {0, 0}, {300, 300}, lower);
  AddButton("Upper", {0, 0}, {100, 100}, upper);
  Tap(At(0, 0));
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  // x = 120 lies beyond Upper's edge at 50 but inside Lower's at 150.
  Tap(At(120, 0));  // only the lower one is there
  EXPECT_EQ(lower, 1);
}

// The cover has no button on itself or above it, and the press is not handed on to what lies
// beneath.
TEST_F(EventSystemTest, ImageOnTopSwallowsTheClick) {
  int clicks = 0;
  AddButton("Button", {0, 0}, {100, 100}, clicks);
  AddImage("Cover", {0, 0}, {1080, 1920});
  Tap(At(0, 0));
  EXPECT_EQ(clicks, 0);
}

// The caption is the front hit and has no button, so the click has to be found by going up to its
// parent. This differs from a covering sibling, which has no button among its parents.
TEST_F(EventSystemTest, ClickOnALabelChildReachesTheButton) {
  int clicks = 0;
  Button& b = AddButton("Button", {0, 0}, {200, 100}, clicks);
  AddImage("Caption", {0, 0}, {150, 50}, &b.transform());
  Tap(At(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedButtonIsNoClick) {
  int clicks = 0;
  AddButton("Button", {0, 0}, {100, 100}, clicks);
  events.PointerDown(0, At(0, 0));
  events.PointerMove(0, At(300, 0));
  events.PointerUp(0, At(300, 0));
  EXPECT_EQ(clicks, 0);
}

// Switching off interaction must not open a hole: the button in the group still takes the hit, so
// the one below gets no click either. Turning it on again makes the same tap work.
TEST_F(EventSystemTest, NonInteractableGroupBlocksClicksButStillBlocksRaycasts) {
  int below = 0, inGroup = 0;
  AddButton("Below", {0, 0}, {300, 300}, below);
  Image& panel = AddImage("Panel", {0, 0}, {200, 200});
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  AddButton("InGroup", {0, 0}, {100, 100}, inGroup, &panel.transform());
  group.interactable = false;
  Tap(At(0, 0));
  EXPECT_EQ(inGroup, 0);
  EXPECT_EQ(below, 0);
  EXPECT_TRUE(events.IsPointerOverUi(At(0, 0)));
  group.interactable = true;
  Tap(At(0, 0));
  EXPECT_EQ(inGroup, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonDoesNothingAndShowsDisabledTint) {
  int clicks = 0;
  Button& b = AddButton("Button", {0, 0}, {100, 100}, clicks);
  b.SetInteractable(false);
  Tap(At(0, 0));
  EXPECT_EQ(clicks, 0);
  // No frame is run in between, so the tint must change as soon as the button's state does.
  EXPECT_EQ(b.GetComponent<Image>()->stateTint(), b.disabledColor);
  b.SetInteractable(true);
  events.PointerDown(0, At(0, 0));
  EXPECT_TRUE(b.isPressed());
  EXPECT_EQ(b.GetComponent<Image>()->stateTint(), b.pressedColor);
  events.PointerUp(0, At(0, 0));
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(clicks, 1);
}

// The second listener empties the list while the click is still going through it, so that list
// must survive being changed during the call. The listener added then has to wait for the next
// click, which is why the counts go from 1 and 0 to 1 and 1.
TEST_F(EventSystemTest, ListenerReplacingTheListenersRunsOncePerClick) {
  int first = 0, second = 0;
  Button& b = AddButton("Button", {0, 0}, {100, 100}, first);
  b.onClick.AddListener([&] {
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { ++second; });
  });
  Tap(At(0, 0));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  Tap(At(0, 0));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(EventSystemTest, ButtonDestroyedWhilePressedIsNotClicked) {
  int clicks = 0;
  Button& b = AddButton("Button", {0, 0}, {100, 100}, clicks);
  events.PointerDown(0, At(0, 0));
  // Destroyed between press and release with no frame run, so the release must notice by itself
  // that the pressed button is gone.
  scene.Destroy(b.gameObject());
  events.PointerUp(0, At(0, 0));
  EXPECT_EQ(clicks, 0);
}

// The bar is centred at 800 and 200 high, so it covers 700 to 900. The image in the middle shows
// that being over the interface is not enough without the tag, and the point at -500 hits nothing
// at all.
TEST_F(EventSystemTest, FindsElementsTaggedToPreventSteering) {
  Image& bar = AddImage("Bar", {0, 800}, {1080, 200});
  bar.gameObject().tag = "UiPrevent";
  AddImage("Untagged", {0, 0}, {100, 100});
  EXPECT_TRUE(events.IsOverElementWithTag(At(0, 800), "UiPrevent"));
  EXPECT_FALSE(events.IsOverElementWithTag(At(0, 0), "UiPrevent"));
  EXPECT_TRUE(events.IsPointerOverUi(At(0, 0)));
  EXPECT_FALSE(events.IsOverElementWithTag(At(0, -500), "UiPrevent"));
}

TEST_F(EventSystemTest, PointerOverUiFollowsThePressedFinger) {
  AddImage("Box", {0, 0}, {100, 100});
  // A finger that has not been pressed has no position yet and must read as over nothing.
  EXPECT_FALSE(events.IsPointerOverGameObject(3));
  events.PointerDown(3, At(0, 0));
  EXPECT_TRUE(events.IsPointerOverGameObject(3));
  events.PointerMove(3, At(400, 0));
  EXPECT_FALSE(events.IsPointerOverGameObject(3));
}

// Turned by 45 degrees, the square's corners lie 50 * 1.414, about 70.7, from the centre, so 65
// straight up is inside. The point (45, 45) is about 63.6 away across a side that is only 50 from
// the centre, so it is outside. At zero scale the element has no area, and even its centre must
// miss.
TEST_F(EventSystemTest, RotatedAndScaledElementsAreHitByTheirShape) {
  Image& img = AddImage("Diamond", {0, 0}, {100, 100});
  img.transform().SetLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(events.IsPointerOverUi(At(0, 65)));    // a corner now points up
  EXPECT_FALSE(events.IsPointerOverUi(At(45, 45)));  // the old corner is outside
  img.transform().SetLocalScale({0, 0, 0});          // popping in from nothing
  EXPECT_FALSE(events.IsPointerOverUi(At(0, 0)));
}

TEST(EventSystemInput, TouchesFromTheInputSystemClickButtons) {
  Input::Reset();
  Scene scene;
  ScriptedInputSource source;
  scene.AddSystem<InputSystem>(source);
  scene.AddSystem<EventSystem>(scene);
  SceneObject& root = scene.CreateObject("Canvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  // The button sits at the canvas centre, which for this screen size is the point (540, 960)
  // touched below.
  canvas.screenSize = {1080, 1920};
  canvas.UpdateLayout();
  SceneObject& b = scene.CreateObject("Button", &root.transform());
  b.AddComponent<RectTransform>().sizeDelta = {200, 200};
  b.AddComponent<Image>();
  int clicks = 0;
  b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

  Vector2 centre{540, 960};
  source.TouchDown(7, centre);
  // Ends the scripted frame, so press and release reach the input system as separate steps.
  source.NextFrame();
  source.TouchUp(7, centre);
  source.NextFrame();
  // A second finger that is cancelled (the app lost focus) is no click.
  source.TouchDown(8, centre);
  source.NextFrame();
  source.Push(InputEvent::Touch(InputEvent::Kind::TouchCancel, 8, centre));
  // Five frames are enough to play the four scripted steps: press, release, second press, cancel.
  // The single click expected must come from finger 7.
  for (int i = 0; i < 5; ++i) scene.RunFrame(1.0f / 60);
  EXPECT_EQ(clicks, 1);
  Input::Reset();
}

}  // namespace
