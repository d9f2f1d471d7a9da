// Frames of the user interface with a finger down and moving: the event system, the queries a
// steering controller makes every frame and the UI renderer's layout allocate nothing once warm.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "allocation_count.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_systems.hpp"

using namespace engine;

namespace {

// What a touch steering controller asks every frame.
class SteeringProbe : public Component {
 public:
  EventSystem* events = nullptr;
  Vector2 finger;
  std::vector<RaycastResult> hits;
  int framesOverUi = 0, framesOverTag = 0, framesWithHits = 0;

  void Update() override {
    framesOverUi += events->IsPointerOverGameObject(0);
    framesOverTag += events->IsOverElementWithTag(finger, "UiPrevent");
    events->RaycastAll(finger, hits);
    framesWithHits += !hits.empty();
  }
};

class SteadyTouchFrame : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60;

  Scene scene;
  EventSystem* events = nullptr;
  SteeringProbe* probe = nullptr;
  Button* button = nullptr;
  std::vector<InputEvent> frameEvents;

  void SetUp() override {
    Input::Reset();
    AttachUi(scene, nullptr);
    events = scene.GetSystem<EventSystem>();
    BuildHud();
    for (int i = 0; i < 300; ++i) scene.CreateObject("Bit" + std::to_string(i));
    probe = &scene.CreateObject("Steering").AddComponent<SteeringProbe>();
    probe->events = events;
    frameEvents.reserve(4);
  }
  void TearDown() override { Input::Reset(); }

  RectTransform& Add(const std::string& name, Transform& parent, Vector2 at, Vector2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    return rt;
  }
  TextLabel& AddLabel(const std::string& name, Transform& parent, Vector2 at, const std::string& text) {
    auto& label = Add(name, parent, at, {500, 120}).gameObject().AddComponent<TextLabel>();
    label.text = text;
    return label;
  }

  // A heads-up display like the game's: a tagged top bar with a gem counter and a level bar,
  // a button, a faded group with a grid, a nested canvas, and an overlay canvas above it all.
  void BuildHud() {
    SceneObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>().screenSize = {1080, 1920};
    Transform& canvas = root.transform();
    RectTransform& bar = Add("TopBar", canvas, {0, 860}, {1080, 200});
    bar.gameObject().tag = "UiPrevent";
    bar.gameObject().AddComponent<Image>();
    AddLabel("Gems", bar.transform(), {-300, 0}, "<sprite name=\"gem_pink\" tint=1>125");
    AddLabel("Level", bar.transform(), {200, 0}, "<size=80%>Level</size> 3\nBest 12");
    Image& progress = Add("Progress", bar.transform(), {0, -70}, {600, 30}).gameObject().AddComponent<Image>();
    progress.type = Image::Type::Filled;
    progress.SetFillAmount(0.4f);
    RectTransform& go = Add("Continue", canvas, {0, -600}, {400, 160});
    go.gameObject().AddComponent<Image>();
    button = &go.gameObject().AddComponent<Button>();
    AddLabel("Caption", go.transform(), {0, 0}, "Continue");
    RectTransform& panel = Add("Panel", canvas, {0, 0}, {900, 600});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    group.blocksRaycasts = false;
    panel.gameObject().AddComponent<GridLayoutGroup>().cellSize = {250, 250};
    for (int i = 0; i < 6; ++i) {
      Image& cell = Add("Cell", panel.transform(), {0, 0}, {250, 250}).gameObject().AddComponent<Image>();
      cell.type = Image::Type::Filled;
      cell.fillMethod = Image::FillMethod::Radial360;
      cell.SetFillAmount(0.15f * static_cast<float>(i + 1));
    }
    RectTransform& nested = Add("Nested", canvas, {0, -300}, {600, 100});
    nested.gameObject().AddComponent<Canvas>();
    AddLabel("Hint", nested.transform(), {0, 0}, "Drag to move");
    SceneObject& overlayRoot = scene.CreateObject("Overlay");
    Canvas& overlay = overlayRoot.AddComponent<Canvas>();
    overlay.sortingOrder = 1;
    overlay.screenSize = {1080, 1920};
    AddLabel("Toast", overlayRoot.transform(), {0, 400}, "<sprite=0> Fever!");
  }

  // Hands this frame's events to the input state (outside the count: input is not the UI's
  // work) and runs the scene's frame, counting what it allocates.
  uint64_t CountedFrame(InputEvent event) {
    frameEvents.clear();
    frameEvents.push_back(event);
    Input::ProcessFrame(frameEvents);
    probe->finger = event.position;
    ui_testing::AllocationCount count;
    scene.RunFrame(Frame);
    return count.made();
  }
};

struct DragCase {
  const char* name;
  bool mouse;  // the desktop path: the mouse acts as finger 0
  Vector2 start;
  bool pressesTheButton;
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class SteadyTouchFrames : public SteadyTouchFrame, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SteadyTouchFrames, AFingerDownAndMovingAllocatesNothing) {
  const DragCase& c = GetParam();
  auto down = c.mouse ? InputEvent::Mouse(InputEvent::Kind::MouseDown, 0, c.start)
                      : InputEvent::Touch(InputEvent::Kind::TouchDown, 0, c.start);
  CountedFrame(down);
  // The path crosses the top bar, the button, the faded grid and open track, back and forth.
  uint64_t steady = 0;
  for (int frame = 0; frame < 120; ++frame) {
    float t = static_cast<float>(frame % 40) / 39.0f;
    Vector2 at{c.start.x + 300 * t, 160 + 1600 * t};
    auto move = c.mouse ? InputEvent::Mouse(InputEvent::Kind::MouseMove, 0, at)
                        : InputEvent::Touch(InputEvent::Kind::TouchMove, 0, at);
    uint64_t made = CountedFrame(move);
    if (frame >= 40) steady += made;  // the first sweep warms buffers and glyphs
  }
  EXPECT_EQ(steady, 0u);
  // The frames did the work they claim to.
  EXPECT_GT(probe->framesOverTag, 0);
  EXPECT_GT(probe->framesWithHits, probe->framesOverTag);
  EXPECT_GT(probe->framesOverUi, 0);
  EXPECT_EQ(button->isPressed(), c.pressesTheButton);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteadyTouchFrames,
                         ::testing::Values(DragCase{"FingerFromTheTrack", false, {100, 500}, false},
                                           DragCase{"FingerFromTheButton", false, {540, 360}, true},
                                           DragCase{"FingerFromTheTopBar", false, {540, 1820}, false},
                                           DragCase{"MouseFromTheTrack", true, {100, 500}, false}),
                         [](const ::testing::TestParamInfo<DragCase>& param) { return param.param.name; });

TEST_F(SteadyTouchFrame, PressAndReleaseAfterTheFirstAllocateNothing) {
  Vector2 onButton{540, 360};
  for (int i = 0; i < 2; ++i) {  // the first press sizes the press list
    CountedFrame(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, onButton));
    CountedFrame(InputEvent::Touch(InputEvent::Kind::TouchUp, 0, onButton));
  }
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  uint64_t made = 0;
  for (int i = 0; i < 5; ++i) {
    made += CountedFrame(InputEvent::Touch(InputEvent::Kind::TouchDown, 0, onButton));
    made += CountedFrame(InputEvent::Touch(InputEvent::Kind::TouchUp, 0, onButton));
  }
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(clicks, 5);
}

}  // namespace
