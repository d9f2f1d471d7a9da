// The members that move their object with tweens: the spinner, the shuttle and the turnstile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animate_fixture.hpp"
#include "game/animate/custom_rotate_animate.hpp"
#include "game/animate/linear_move_animate.hpp"
#include "game/animate/rotate_animate.hpp"

namespace animate_test {
namespace {

using pluxo::Animate::CustomRotateAnimate;
using pluxo::Animate::LinearMoveAnimate;
using pluxo::Animate::RotateAnimate;
using testing_support::LogCapture;

constexpr float Dt = 0.01f;

// Signed turn about world y from `from` to `to`, in degrees (-180, 180].
float YawBetween(engine::Quaternion from, engine::Quaternion to) {
  // Works on the x-z plane only: the first argument is the y part of the cross product and the
  // second the dot product, so lengths cancel and height is ignored. With a = (0, 0, 1) and b =
  // (1, 0, 0) it is atan2(1, 0), which is 90.
  const engine::Vector3 a = from * engine::Vector3::forward(), b = to * engine::Vector3::forward();
  return std::atan2(a.z * b.x - a.x * b.z, a.x * b.x + a.z * b.z) * 180.0f / 3.14159265f;
}

class TweenedAnimationsTest : public AnimateTest {};

TEST_F(TweenedAnimationsTest, ASpinnerTurnsAQuarterInAQuarterOfItsRotateTimeEitherWay) {
  for (bool clockwise : {true, false}) {
    auto& part = Group("Spinner");
    auto& bit = Bit(part, {0.3f, 0.05f, 0});
    auto& spinner = part.AddComponent<RotateAnimate>();
    spinner.RotateTime = 2;
    spinner.Clockwise = clockwise;
    spinner.OnGenerate();
    EXPECT_TRUE(Kinematic(bit));
    // 50 frames of 0.01 s make 0.5 s, a quarter of the 2 s turn, so 90 degrees one way or the
    // other.
    Frames(50, Dt);
    EXPECT_NEAR(YawBetween(engine::Quaternion::identity(), part.transform().rotation()), clockwise ? 90 : -90, 1)
        << clockwise;
    // The total is now 2 s. A full turn reads as 0 again, just like no turn, so it is the check at
    // 90 that proves the spinner moved at all.
    Frames(150, Dt);
    EXPECT_NEAR(YawBetween(engine::Quaternion::identity(), part.transform().rotation()), 0, 1) << "a full turn, and on";
    // Both passes share the fixture's scene, so this spinner goes before the next pass builds its
    // own.
    scene.Destroy(part);
  }
}

TEST_F(TweenedAnimationsTest, ASpinnerWithoutATurnTimeSaysSoAndStays) {
  auto& part = Group("Spinner");
  auto& spinner = part.AddComponent<RotateAnimate>();
  spinner.RotateTime = 0;
  // The capture must be in place before OnGenerate. One message over that call and 20 frames also
  // shows that it is not repeated per frame.
  LogCapture log;
  spinner.OnGenerate();
  Frames(20, Dt);
  EXPECT_EQ(log.Count("[RotateAnimate]"), 1u);
  EXPECT_EQ(part.transform().rotation(), engine::Quaternion::identity());
}

TEST_F(TweenedAnimationsTest, ATriggeredSpinnerWaitsForItsTrigger) {
  auto& part = Group("Spinner");
  auto& spinner = part.AddComponent<RotateAnimate>();
  spinner.RotateTime = 1;
  spinner.IsTrigger = true;
  spinner.OnGenerate();
  Frames(30, Dt);
  EXPECT_EQ(part.transform().rotation(), engine::Quaternion::identity());
  spinner.Trigger();
  // The second call comes while the first spin has yet to advance. After 0.25 s of a 1 s turn one
  // spin stands at 90 degrees, while two added together would stand at 180.
  spinner.Trigger();
  Frames(25, Dt);
  EXPECT_NEAR(std::abs(YawBetween(engine::Quaternion::identity(), part.transform().rotation())), 90, 1.5f)
      << "one spin at its own speed, not two";
}

TEST_F(TweenedAnimationsTest, AShuttleGoesThereAndBackThenPausesForItsInterval) {
  auto& part = Group("Shuttle");
  part.transform().SetPosition({-0.3f, 0, 5});
  auto& bit = Bit(part, {});
  auto& shuttle = part.AddComponent<LinearMoveAnimate>();
  // MoveTime covers the way there and back, 0.5 s each. After the 0.5 s delay the shuttle is at
  // 0.3 at 1.0 s and home at 1.5 s, rests until 2.0 s, and peaks again at 2.5 s and 4.0 s.
  shuttle.MoveTime = 1;
  shuttle.Move = {0.6f, 0, 0};
  shuttle.Ease = engine::Ease::Linear;
  shuttle.Delay = 0.5f;
  shuttle.Interval = 0.5f;
  shuttle.OnGenerate();
  EXPECT_TRUE(Kinematic(bit));
  struct Sample {
    float seconds;
    float x;
  };
  float elapsed = 0;
  for (const Sample& s :
       {Sample{0.5f, -0.3f}, Sample{0.75f, 0.0f}, Sample{1.0f, 0.3f}, Sample{1.25f, 0.0f}, Sample{1.5f, -0.3f},
        Sample{1.9f, -0.3f}, Sample{2.5f, 0.3f}, Sample{3.5f, -0.3f}, Sample{4.0f, 0.3f}}) {
    // Sample times count from the start, so only the difference is played. Rounding matters
    // because a float quotient such as 24.9999 would lose a frame if it were cut to an int.
    Frames(static_cast<int>(std::lround((s.seconds - elapsed) / Dt)), Dt);
    elapsed = s.seconds;
    EXPECT_NEAR(part.transform().position().x, s.x, 0.02f) << "after " << s.seconds << " s";
    EXPECT_EQ(part.transform().position().z, 5);
  }
}

TEST_F(TweenedAnimationsTest, AShuttleWithoutLoopGoesOnceAtOnce) {
  auto& part = Group("Shuttle");
  auto& shuttle = part.AddComponent<LinearMoveAnimate>();
  shuttle.MoveTime = 1;
  shuttle.Move = {0, 0, 1};
  shuttle.Ease = engine::Ease::Linear;
  shuttle.Delay = 3;
  shuttle.IsLoop = false;
  shuttle.OnGenerate();
  // 0.51 s is just past the far end of a 1 s round trip. Had the 3 s delay been applied, z would
  // still be 0 here.
  Frames(51, Dt);
  EXPECT_NEAR(part.transform().position().z, 1, 0.02f) << "no delay without a loop";
  Frames(200, Dt);
  EXPECT_NEAR(part.transform().position().z, 0, 1e-4f) << "and back, to stay";
}

TEST_F(TweenedAnimationsTest, ATurnstileAddsItsTurnEveryCycleOnItsCurve) {
  auto& part = Group("Turnstile");
  auto& turnstile = part.AddComponent<CustomRotateAnimate>();
  turnstile.To = {0, 90, 0};
  turnstile.TotalTime = 0.5f;
  turnstile.StartDelay = 0.25f;
  turnstile.IntervalTime = 0.25f;
  turnstile.IsLoop = true;
  turnstile.Curve = engine::AnimationCurve::EaseInOut();
  turnstile.OnGenerate();
  struct Sample {
    int frames;
    float yaw;
  };
  // Turns start at 0.25, 1.0 and 1.75 s and take 0.5 s each: samples at 0.2, 0.5, 0.9, 1.55 and 2.3 s.
  for (const Sample& s : {Sample{20, 0}, Sample{30, 45}, Sample{40, 90}, Sample{65, 180}, Sample{75, -90}}) {
    Frames(s.frames, Dt);
    EXPECT_NEAR(YawBetween(engine::Quaternion::identity(), part.transform().rotation()), s.yaw, 4) << s.frames;
  }
}

TEST_F(TweenedAnimationsTest, TweenedMembersWithoutATimeSayOnceThatTheyStay) {
  auto& a = Group("Shuttle");
  // Only the distance is set here, and below only the angle, so both members keep their default
  // times, which must count as no time.
  a.AddComponent<LinearMoveAnimate>().Move = {1, 0, 0};
  auto& b = Group("Turnstile");
  b.AddComponent<CustomRotateAnimate>().To = {0, 90, 0};
  LogCapture log;
  a.GetComponent<LinearMoveAnimate>()->OnGenerate();
  b.GetComponent<CustomRotateAnimate>()->OnGenerate();
  Frames(50, Dt);
  EXPECT_EQ(log.Count("[LinearMoveAnimate]"), 1u);
  EXPECT_EQ(log.Count("[CustomRotateAnimate]"), 1u);
  EXPECT_EQ(a.transform().position(), engine::Vector3());
  EXPECT_EQ(b.transform().rotation(), engine::Quaternion::identity());
}

}  // namespace
}  // namespace animate_test
