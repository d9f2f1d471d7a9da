/*
 * Steps a tween manager through exact frames and compares the written values, callback counts and
 * handle states with ones worked out by hand. Each test builds tweens through the manager or the
 * static helpers, runs the scene for a chosen time, then looks at what the setters wrote. Later
 * tests change the tweens while they run: killing them from callbacks, destroying their targets or
 * dropping the whole manager. The handles are expected to stay usable through all of that.
 */
#include "engine/tween/tween_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using tween_testing::TweenTest;

namespace {

// Stands in for the user-interface widgets: a plain field and a property with a setter.
class FakeWidget : public Component {
 public:
  float alpha = 1;
  Color color() const { return _color; }
  void SetColor(Color c) { _color = c; }

 private:
  // Starts black so that a tween to white moves green from 0 to 1 and its value equals the
  // progress.
  Color _color = Color::black();
};

class TweenManagerTest : public TweenTest {
 protected:
  // Starts at -1, outside the 0 to 1 range of Linear01, so a test can tell "nothing written" from
  // "start value written".
  float value = -1;
  // Sets a linear ease in place of the default out-quad, so the value written equals the elapsed
  // share of the cycle and expectations can be read as times.
  Tween Linear01(float seconds = 1) {
    return tweens.Number(0, 1, seconds, [this](float v) { value = v; }).SetEase(Ease::Linear);
  }
};

// At half time out-quad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5, while in-quad gives 0.25, hence
// 2.5. With a delay of 0.5, the instant 0.75 lies only 0.25 into the movement.
TEST_F(TweenManagerTest, NumberFollowsTheEaseAtChosenInstants) {
  struct Case {
    Ease ease;
    float delay;
    double at;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0, 0.25, 2.5f},    {Ease::Linear, 0, 1.0, 10.0f},
      {Ease::Linear, 0, 1.5, 10.0f},                                        // stays at the end
      {Ease::Unset, 0, 0.5, 7.5f},                                          // default ease: out-quad
      {Ease::InQuad, 0, 0.5, 2.5f},     {Ease::Linear, 0.5f, 0.25, -1.0f},  // still waiting: nothing written
      {Ease::Linear, 0.5f, 0.75, 2.5f}, {Ease::Linear, 0.5f, 1.5, 10.0f},
  };
  for (const Case& c : cases) {
    value = -1;
    Tween t = tweens.Number(0, 10, 1, [this](float v) { value = v; }).SetEase(c.ease).SetDelay(c.delay);
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-4f) << EaseName(c.ease) << " delay " << c.delay << " at " << c.at;
    // A case may stop before its tween ends; left alive, that tween would go on writing to the
    // value that the next case checks.
    t.Kill();
  }
}

// The start is read as 6 when the delay ends, so halfway gives 6 + (10 - 6) * 0.5 = 8. A start
// read at creation would give 5.
TEST_F(TweenManagerTest, ReadsTheStartValueWhenTheDelayEnds) {
  float x = 0;
  tweens.To<float>([&] { return x; }, [&](float v) { x = v; }, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25);
  x = 6;  // moved by someone else during the delay
  Run(0.25 + 0.5);
  EXPECT_NEAR(x, 8.0f, 1e-4f);
}

// Halfway between the start read from each getter and the end value. Black starts with alpha 1, so
// fading to alpha 0 passes 0.5, and the rotation passes 45 of its 90 degrees.
TEST_F(TweenManagerTest, ValueTypesInterpolate) {
  Vector2 v2;
  Color c = Color::black();
  Quaternion q;
  tweens.To<Vector2>([&] { return v2; }, [&](Vector2 v) { v2 = v; }, {4, -2}, 1).SetEase(Ease::Linear);
  tweens.To<Color>([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
  tweens.To<Quaternion>([&] { return q; }, [&](Quaternion v) { q = v; }, Quaternion::Euler(0, 90, 0), 1)
      .SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(v2.x, 2, 1e-4f);
  EXPECT_NEAR(v2.y, -1, 1e-4f);
  EXPECT_NEAR(c.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c.g, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 45, 0)), 0, 0.1f);
}

// Yoyo runs every second cycle backwards, so three loops end at 1 and two end at 0. Incremental
// starts each cycle where the last one ended: 0.25 into the second cycle is 1.25. The two-loop
// case is already over at 2.25 s and must hold its end value.
TEST_F(TweenManagerTest, LoopsOfEachType) {
  struct Case {
    LoopType type;
    int loops;
    float at025, at125, at225, atEnd;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.25f, 0.25f, 0.25f, 1.0f},
      {LoopType::Yoyo, 3, 0.25f, 0.75f, 0.25f, 1.0f},
      {LoopType::Yoyo, 2, 0.25f, 0.75f, 0.0f, 0.0f},
      {LoopType::Incremental, 3, 0.25f, 1.25f, 2.25f, 3.0f},
  };
  for (const Case& c : cases) {
    value = -1;
    Tween t = Linear01().SetLoops(c.loops, c.type);
    Run(0.25);
    EXPECT_NEAR(value, c.at025, 1e-4f) << static_cast<int>(c.type);
    Run(1);
    EXPECT_NEAR(value, c.at125, 1e-4f) << static_cast<int>(c.type);
    Run(1);
    EXPECT_NEAR(value, c.at225, 1e-4f) << static_cast<int>(c.type) << " loops " << c.loops;
    Run(2);
    EXPECT_NEAR(value, c.atEnd, 1e-4f) << static_cast<int>(c.type) << " loops " << c.loops;
    EXPECT_TRUE(t.IsComplete());
  }
}

// After 5.25 s five cycles are done. Elapsed(false) gives the 0.25 s inside the current cycle,
// while the default call counts the finished cycles too. OnComplete belongs to the end of the
// whole tween, not of a cycle, so it never runs here.
TEST_F(TweenManagerTest, EndlessLoopsKeepGoing) {
  int completes = 0;
  Tween t = Linear01().SetLoops(-1).OnComplete([&] { ++completes; });
  Run(5.25);
  EXPECT_NEAR(value, 0.25f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.CompletedLoops(), 5);
  EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 5.25f, 1e-4f);
  EXPECT_EQ(completes, 0);
}

// At 1.75 s the movement has lasted 1.25 s, which is 0.25 into the second cycle. If the delay were
// repeated, the tween would still be waiting with the value at 1.
TEST_F(TweenManagerTest, DelayPrecedesTheFirstCycleOnly) {
  Linear01().SetDelay(0.5f).SetLoops(2);
  Run(0.75);
  EXPECT_NEAR(value, 0.25f, 1e-4f);
  Run(1.0);
  EXPECT_NEAR(value, 0.25f, 1e-4f);
}

TEST_F(TweenManagerTest, CallbacksAndQueries) {
  int updates = 0, completes = 0;
  Tween t = Linear01().OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(t.IsComplete());
  EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
  Run(0.5);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-5f);
  t.Pause();
  Run(0.5);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_NEAR(value, 0.5f, 1e-5f);
  t.Play();
  Run(1);
  // Eight frames before the pause and eight after it make up the second of movement; the paused
  // frames and those after the end add none.
  EXPECT_EQ(updates, 16);  // one per moving frame
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// At a time scale of 0.25, half a real second moves the game-time tween by 0.125. After one real
// second the real-time tween has ended and left the count, so one remains.
TEST_F(TweenManagerTest, RealTimeIgnoresTheTimeScale) {
  scene.time.timeScale = 0.25f;
  float real = -1, game = -1;
  tweens.Number(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  tweens.Number(0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  EXPECT_NEAR(game, 0.125f, 1e-4f);
  Run(0.5);
  EXPECT_NEAR(real, 1.0f, 1e-4f);
  EXPECT_NEAR(game, 0.25f, 1e-4f);
  EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenManagerTest, KillByTargetInsideACallback) {
  Transform& target = NewTransform("target");
  Transform& other = NewTransform("other");
  int targetWrites = 0, otherWrites = 0, completes = 0;
  // Captures the counter by reference, so several tweens can add to the same count.
  auto writer = [](int& n) { return [&n](float) { ++n; }; };
  // The killer runs first in the pass, so the target's tweens never take a step.
  Tween killer = tweens.Number(0, 1, 1, nullptr).OnUpdate([&] { tweens.Kill(target); });
  Tween a = tweens.Number(0, 1, 1, writer(targetWrites), target).OnComplete([&] { ++completes; });
  Tween b = tweens.Number(0, 1, 1, writer(targetWrites), target);
  Tween c = tweens.Number(0, 1, 1, writer(otherWrites), other);
  // Gives the killer the same target as its victims, so its own callback also kills the tween that
  // is being stepped.
  killer.SetTarget(target);
  Run(0.25);
  EXPECT_FALSE(killer.IsActive());
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
  EXPECT_EQ(targetWrites, 0);
  // A quarter of a second is four frames, and the tween on the other target writes in each of
  // them.
  EXPECT_EQ(otherWrites, 4);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(tweens.IsTweening(target));
  EXPECT_TRUE(tweens.IsTweening(other));
}

TEST_F(TweenManagerTest, KillOwnTweenAndStartNewOnesFromCallbacks) {
  std::vector<std::string> log;
  // Declared before it is assigned because the callback captures it by reference and uses it only
  // once the tween runs.
  Tween self;
  self = Linear01().OnUpdate([&] {
    log.push_back("update");
    self.Kill();
    tweens.Number(5, 6, 1, [&](float) { log.push_back("fresh"); });
  });
  Run(Tick);
  // The fresh tween starts moving on the next pass.
  EXPECT_EQ(log, (std::vector<std::string>{"update"}));
  Run(Tick);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "fresh"}));
}

// Completing by force must count the remaining loops: two incremental cycles end at 2, not at 1.
// The second Kill(true) finds the tween already ended and must not run OnComplete again.
TEST_F(TweenManagerTest, KillWithCompleteJumpsToTheEnd) {
  int completes = 0;
  Tween t = Linear01().SetLoops(2, LoopType::Incremental).OnComplete([&] { ++completes; });
  Run(0.25);
  t.Kill(true);
  EXPECT_NEAR(value, 2.0f, 1e-5f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsComplete());
  t.Kill(true);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenManagerTest, DestroyedTargetIsNeverTouched) {
  SceneObject& object = scene.CreateObject("doomed");
  int writes = 0, completes = 0;
  Tween t = tweens
                .Number(
                    0, 1, 1, [&](float) { ++writes; }, object)
                .OnComplete([&] { ++completes; });
  // Both the getter and the setter reach into the object, so a single step after it is freed would
  // use a dead transform. The target passed last is what lets the manager notice the destruction.
  Tween move = tweens.To<float>([&] { return object.transform().position().x; },
                                [&](float x) {
                                  object.transform().SetPosition({x, 0, 0});
                                },
                                3, 1, object.transform());
  Run(0.25);
  EXPECT_EQ(writes, 4);
  scene.Destroy(object);  // reads as destroyed at once, freed at the end of the frame
  Run(2);
  EXPECT_EQ(writes, 4);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(t.IsComplete());
}

// The helpers take no explicit target; IsTweening finds these tweens by the widget, which shows
// that the component itself became their target.
TEST_F(TweenManagerTest, FieldAndPropertyOneLinersTargetTheirObject) {
  SceneObject& object = scene.CreateObject("widget");
  FakeWidget& widget = object.AddComponent<FakeWidget>();
  Tweens::Field(widget, &FakeWidget::alpha, 0.0f, 1).SetEase(Ease::Linear);
  Tweens::Property(widget, &FakeWidget::color, &FakeWidget::SetColor, Color::white(), 1).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(widget.alpha, 0.5f, 1e-5f);
  EXPECT_NEAR(widget.color().g, 0.5f, 1e-5f);
  TweenTarget target(widget);  // kept: the widget itself is freed below
  EXPECT_TRUE(tweens.IsTweening(target));
  scene.Destroy(widget);
  EXPECT_TRUE(target.IsGone());
  Run(1);
  EXPECT_FALSE(tweens.IsTweening(target));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

// EaseInOut at 0.25 gives 3 * 0.25^2 - 2 * 0.25^3 = 0.15625.
TEST_F(TweenManagerTest, CustomCurveEase) {
  Linear01().SetEase(AnimationCurve::EaseInOut());
  Run(0.25);
  EXPECT_NEAR(value, 0.15625f, 1e-4f);
  // A curve spanning two seconds is squeezed onto the tween's progress.
  value = -1;
  // With slopes of 0.5 this curve is a straight line from 0 to 1 over two seconds. Half progress
  // reads it at time 1 and gives 0.5; without the squeeze it would be read at 0.5 and give 0.25.
  // The first tween is still running and writes the same value, so the check relies on the later
  // tween writing last in a frame.
  tweens.Number(0, 1, 1, [this](float v) { value = v; })
      .SetEase(AnimationCurve({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}}));
  Run(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

// At half speed, 0.5 s of game time ends at 1.0 s of unscaled time, while the real-time call comes
// at 0.5. The list shows that a call with zero delay goes first although it was added last, and
// that none repeats during the two seconds. The times can be compared exactly because sums of 1/16
// have no rounding.
TEST_F(TweenManagerTest, DelayedCallRunsOnceAfterItsDelay) {
  scene.time.timeScale = 0.5f;
  std::vector<double> game, real;
  tweens.DelayedCall(0.5f, [&] { game.push_back(scene.time.unscaledTime); });
  tweens.DelayedCall(0.5f, [&] { real.push_back(scene.time.unscaledTime); }).SetRealTime();
  tweens.DelayedCall(0, [&] { real.push_back(-1); }).SetRealTime();
  Run(2);
  EXPECT_EQ(game, (std::vector<double>{1.0}));
  EXPECT_EQ(real, (std::vector<double>{-1, 0.5}));
}

TEST_F(TweenManagerTest, ZeroLengthTweenEndsOnItsFirstStep) {
  int completes = 0;
  Linear01(0).OnComplete([&] { ++completes; });
  // With time stopped the frame adds no time at all, yet a tween of zero length must still reach
  // its end and complete.
  scene.time.timeScale = 0;
  Run(Tick);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenManagerTest, BadInputIsLoggedAndSafe) {
  LogCapture logs;
  Tween t = Linear01(-3);
  EXPECT_TRUE(logs.Contains("Tween: invalid duration"));
  t.SetDelay(std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(logs.Contains("Tween: invalid delay"));
  // Repeating a cycle of zero length would never use up any time, so the tween has to end, with
  // its end value written, instead of looping.
  Tween forever = Linear01(0).SetLoops(-1);
  Run(Tick);
  EXPECT_TRUE(logs.Contains("cannot loop forever"));
  EXPECT_FALSE(forever.IsActive());
  EXPECT_FLOAT_EQ(value, 1.0f);
  // An empty handle does nothing.
  Tween none;
  none.SetEase(Ease::OutBack).SetLoops(3).Kill();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsComplete());
  EXPECT_FLOAT_EQ(none.Elapsed(), 0);
}

// The inner scene takes its manager with it at the end of the block. The handle must then read as
// inactive, and Kill must do nothing, rather than reach the destroyed manager.
TEST_F(TweenManagerTest, HandlesOutliveTheirManager) {
  Tween t;
  {
    Scene other;
    t = other.AddSystem<TweenManager>().Number(0, 1, 1, nullptr);
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  t.Kill();
}

// Uses no fixture because the fixture adds a manager at once, and the first call here needs a
// scene without one. That call still returns a handle, an inactive one, and logs the reason.
TEST(TweenManagerLookup, StaticHelpersNeedAManagerInTheCurrentScene) {
  LogCapture logs;
  Scene scene;
  EXPECT_FALSE(Tweens::Number(0, 1, 1, nullptr).IsActive());
  EXPECT_TRUE(logs.Contains("Tween: the scene has no tween manager"));
  TweenManager& manager = scene.AddSystem<TweenManager>();
  EXPECT_EQ(TweenManager::Current(), &manager);
  Tween t = Tweens::Number(0, 1, 1, nullptr);
  EXPECT_TRUE(t.IsActive());
  // The result is the number of tweens killed; the failed call before the manager existed left
  // nothing to count.
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_FALSE(t.IsActive());
}

// The first tween lasts exactly one frame, so its slot is free before the second is made. Handles
// to the same slot must still differ, or the first would report the state of the second.
TEST_F(TweenManagerTest, CompletedStateSurvivesSlotReuse) {
  Tween first = Linear01(0.0625f);
  Run(Tick);
  ASSERT_TRUE(first.IsComplete());
  // The next tween reuses the slot; how the first one ended stays readable.
  Tween second = Linear01();
  EXPECT_TRUE(first.IsComplete());
  EXPECT_FALSE(second.IsComplete());
  EXPECT_FALSE(first == second);
}

}  // namespace
