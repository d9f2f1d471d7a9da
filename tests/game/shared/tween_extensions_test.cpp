/*
 * Checks the Wait tween on its own, as a pause inside a looping sequence, and in a scene that has
 * no tween manager.
 */
#include "game/shared/tween_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using pluxo::TweenExtensions;

namespace {

class TweenExtensionsTest : public testing_support::SceneTest {
 protected:
  // One sixteenth is exact in binary, so 7 ticks make exactly 0.4375 s and the eighth lands on 0.5
  // s without rounding.
  static constexpr float Tick = 0.0625f;
  TweenManager& tweens = scene.AddSystem<TweenManager>();
};

TEST_F(TweenExtensionsTest, WaitTakesItsTimeAndTouchesNothing) {
  int completes = 0;
  Tween wait = TweenExtensions::Wait(0.5f).OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(wait.Duration(), 0.5f);
  Seconds(0.4375, Tick);
  EXPECT_TRUE(wait.IsPlaying());
  EXPECT_EQ(completes, 0);
  Seconds(Tick, Tick);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(wait.IsComplete());
}

TEST_F(TweenExtensionsTest, WaitIsAPauseInsideASequence) {
  // A blink: on, wait, off, wait; forever.
  float alpha = 0.5f;
  // A tween of zero length sets alpha at once, so the two waits alone make up the sequence's 0.5
  // s.
  auto set = [&](float to) { return tweens.To<float>([&] { return alpha; }, [&](float v) { alpha = v; }, to, 0); };
  Sequence blink = tweens.NewSequence();
  blink.Append(set(1)).Append(TweenExtensions::Wait(0.25f)).Append(set(0)).Append(TweenExtensions::Wait(0.25f));
  blink.SetLoops(-1);
  EXPECT_FLOAT_EQ(blink.Duration(false), 0.5f);
  // The checks fall at 0.125 s in the first wait, 0.375 s in the second, and 0.625 s, which is
  // 0.125 s into the second loop.
  Seconds(0.125, Tick);
  EXPECT_EQ(alpha, 1.0f);
  Seconds(0.25, Tick);
  EXPECT_EQ(alpha, 0.0f);
  Seconds(0.25, Tick);
  EXPECT_EQ(alpha, 1.0f);
}

TEST(TweenExtensionsWithoutManager, WaitGivesAnEmptyHandle) {
  testing_support::LogCapture logs;
  // A plain scene without the fixture's manager: Wait logs the problem and returns an inactive
  // handle.
  Scene scene;
  EXPECT_FALSE(TweenExtensions::Wait(1).IsActive());
  EXPECT_TRUE(logs.Contains("Tween: the scene has no tween manager"));
}

}  // namespace
