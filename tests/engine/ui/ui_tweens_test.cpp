/*
 * Starts tweens on image, label, canvas-group and rect-transform properties, steps the scene
 * through simulated time and checks the values left behind. The fixture puts a tween manager into
 * the scene before a test body starts its first tween. Two tests then end a tween early, by
 * killing it through its widget and by destroying the widget's object.
 */
#include "engine/ui/ui_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text_label.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class UiTweensTest : public ui_testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    scene.AddSystem<TweenManager>();
  }
};

TEST_F(UiTweensTest, EachTweenReachesItsEndValue) {
  Image& img = AddImage("Img", {0, 0}, {10, 10});
  img.type = Image::Type::Filled;
  TextLabel& label = AddRect("Label", {0, 0}, {10, 10}).gameObject().AddComponent<TextLabel>();
  auto& group = label.gameObject().AddComponent<CanvasGroup>();
  RectTransform& rt = AddRect("Moving", {5, 6}, {10, 10});

  UiTweens::Color(img, Color(1, 0, 0, 1), 0.2f);
  UiTweens::Fill(img, 0.25f, 0.2f);
  UiTweens::Fade(label, 0.5f, 0.2f);
  UiTweens::Fade(group, 0, 0.2f);
  UiTweens::AnchorPosY(rt, -7, 0.2f);
  // The wait outlasts the 0.2 s durations, so the end values can be compared without allowing for
  // a part-run tween.
  Seconds(0.3);
  EXPECT_EQ(img.color, Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(label.color.a, 0.5f);
  EXPECT_EQ(label.color.r, 1);  // fading keeps the colour
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_EQ(rt.anchoredPosition(), Vector2(5, -7));  // x untouched
}

TEST_F(UiTweensTest, LinearAnchorTweenIsHalfWayAtHalfTime) {
  RectTransform& rt = AddRect("Moving", {0, 0}, {10, 10});
  UiTweens::AnchorPosX(rt, 100, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  // At 100 units per second, 2.5 units is 25 ms of travel, room for frame steps that miss the half
  // second.
  EXPECT_NEAR(rt.anchoredPosition().x, 50, 2.5);
}

TEST_F(UiTweensTest, KillingByWidgetStopsOnlyItsTweens) {
  Image& a = AddImage("A", {0, 0}, {10, 10});
  Image& b = AddImage("B", {0, 0}, {10, 10});
  UiTweens::Fade(a, 0, 1);
  UiTweens::Fade(b, 0, 1);
  Frames(2);
  EXPECT_EQ(Tweens::Kill(a), 1);
  float frozen = a.color.a;
  // Longer than the one-second fades, so b reaches zero while a must still hold its value from the
  // kill.
  Seconds(1.2);
  EXPECT_EQ(a.color.a, frozen);
  EXPECT_EQ(b.color.a, 0);
}

TEST_F(UiTweensTest, DestroyedWidgetEndsItsTween) {
  Image& img = AddImage("Img", {0, 0}, {10, 10});
  Tween t = UiTweens::Fill(img, 0, 1);
  Frames(2);
  scene.Destroy(img.gameObject());
  Frames(3);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
