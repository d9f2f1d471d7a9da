/*
 * Moves a part's bits along a spline and checks where they are after a counted number of frames.
 * OnGenerate gathers the children under a new move root and makes them kinematic, and from then on
 * progress runs from 0 to 1 over Duration and places that root on the path. Mode decides what
 * happens at the ends, and a trigger or a delay holds progress at 0. Unusable input leaves the
 * follower where it is, with a single log line.
 */
#include "game/animate/move_animate.hpp"

#include <gtest/gtest.h>

#include <string>

#include "animate_fixture.hpp"

namespace animate_test {
namespace {

using pluxo::Animate::MoveAnimate;
using pluxo::Animate::SplineWalkerMode;
using pluxo::KestroSpline::BezierControlPointMode;
using pluxo::KestroSpline::BezierSpline;
using testing_support::LogCapture;

constexpr float Dt = 0.05f;

class MoveAnimateTest : public AnimateTest {
 protected:
  // A follower at (0, 0, 10) on the straight reset spline (1.8 long along x), with one bit.
  MoveAnimate& Follower(float duration, SplineWalkerMode mode, bool withSpline = true) {
    auto& part = Group("Patrol");
    part.transform().SetPosition({0, 0, 10});
    if (withSpline) part.AddComponent<BezierSpline>().Reset();
    // Kept in the fixture because the tests follow the bit's world position; a new call points it
    // at the newest part's bit.
    bit = &Bit(part, {0, 0.05f, 0});
    auto& follower = part.AddComponent<MoveAnimate>();
    follower.Duration = duration;
    follower.Mode = mode;
    return follower;
  }
  engine::SceneObject* bit = nullptr;
};

TEST_F(MoveAnimateTest, ProgressRunsOnceLoopsOrTurnsBackAtTheEnds) {
  struct Case {
    SplineWalkerMode mode;
    float duration;
    int frames;
    float progress;
    bool forward;
  };
  // Progress is frames times 0.05 divided by the duration. Ping-pong over 2 s for 50 frames is 2.5
  // s, or 1.25 lengths, which folds back to 0.75 going backward; 84 frames are 2.1 lengths, so 0.1
  // going forward again. Looping 1.25 lengths leaves 0.25, and Once stops at 1 however long it
  // runs.
  for (const Case& c :
       {Case{SplineWalkerMode::PingPong, 2, 50, 0.75f, false}, Case{SplineWalkerMode::PingPong, 2, 84, 0.1f, true},
        Case{SplineWalkerMode::Loop, 1, 25, 0.25f, true}, Case{SplineWalkerMode::Once, 1, 20, 1, true},
        Case{SplineWalkerMode::Once, 1, 60, 1, true}}) {
    const std::string what =
        std::to_string(static_cast<int>(c.mode)) + " after " + std::to_string(static_cast<float>(c.frames) * Dt) + " s";
    MoveAnimate& follower = Follower(c.duration, c.mode);
    follower.OnGenerate();
    Frames(c.frames, Dt);
    EXPECT_NEAR(follower.progress(), c.progress, 1e-3f) << what;
    EXPECT_EQ(follower.goingForward(), c.forward) << what;
    // The path starts at x = 0 and is 1.8 long, so progress 0.75 puts the bit at x = 1.35.
    EXPECT_NEAR(bit->transform().position().x, 1.8f * c.progress, 1e-3f) << what << ": the bit rides the path";
    scene.Destroy(follower.gameObject());
  }
}

TEST_F(MoveAnimateTest, GenerateGathersTheBitsUnderAMoveRootAndHoldsThemKinematic) {
  MoveAnimate& follower = Follower(1, SplineWalkerMode::Once);
  auto& other = Bit(follower.gameObject(), {0.2f, 0.05f, 0.1f}, "Other");
  // Turning the part gives the move root something to undo: its world rotation must be identity,
  // while the bits keep their places in the world.
  follower.gameObject().transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  const engine::Vector3 before = other.transform().position();
  follower.OnGenerate();

  engine::Transform* root = follower.moveRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().name, "Patrol Move Root");
  EXPECT_EQ(follower.transform().childCount(), 1) << "every other child now hangs under the move root";
  EXPECT_EQ(bit->transform().parent(), root);
  EXPECT_EQ(other.transform().parent(), root);
  EXPECT_NEAR((other.transform().position() - before).magnitude(), 0, 1e-5f) << "world poses are kept";
  EXPECT_NEAR(engine::Quaternion::Angle(root->rotation(), engine::Quaternion::identity()), 0, 1e-3f);
  EXPECT_TRUE(Kinematic(*bit));
  EXPECT_TRUE(Kinematic(other));
}

TEST_F(MoveAnimateTest, ATriggeredFollowerWithADelayWaitsThatLongAfterItsTrigger) {
  MoveAnimate& follower = Follower(1, SplineWalkerMode::Once);
  follower.IsTrigger = true;
  follower.Delay = 1;
  follower.OnGenerate();
  // A full second passes before the trigger, as long as the delay itself, so a delay counted from
  // OnGenerate would already have run out.
  Frames(20, Dt);
  EXPECT_EQ(follower.progress(), 0) << "not triggered yet";
  follower.Trigger();
  Frames(20, Dt);
  EXPECT_EQ(follower.progress(), 0) << "still within its delay";
  // Comes just as the delay ends. If it restarted the wait, progress would still be 0 after the
  // next 0.25 s; the tolerance allows for one frame more or less.
  follower.Trigger();
  Frames(5, Dt);
  EXPECT_NEAR(follower.progress(), 0.2f, 0.051f) << "moving, and the second trigger restarted nothing";
}

TEST_F(MoveAnimateTest, AFollowerThatLooksForwardFacesAlongThePath) {
  auto& part = Group("Curve");
  auto& spline = part.AddComponent<BezierSpline>();
  // One cubic curve. Its direction at the middle is that of the last two points minus the first
  // two, (2, 0, 1) - (0, 0, 1) = (2, 0, 0), which is along +x.
  spline.points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  spline.modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
  Bit(part, {});
  auto& follower = part.AddComponent<MoveAnimate>();
  follower.Duration = 2;
  follower.LookForward = true;
  follower.OnGenerate();
  Frames(20, Dt);  // half way: the path runs along +x there
  EXPECT_NEAR(follower.progress(), 0.5f, 1e-3f);
  const engine::Vector3 facing = follower.moveRoot()->forward();
  EXPECT_NEAR(facing.x, 1, 1e-3f);
  EXPECT_NEAR(facing.z, 0, 1e-3f);
}

TEST_F(MoveAnimateTest, AFollowerWithoutASplineOrWithoutADurationSaysSoOnceAndStays) {
  struct Case {
    bool spline;
    float duration;
    const char* log;
  };
  // A missing spline, a zero duration and a negative one are all refused. Thirty frames then show
  // that the message is not repeated per frame.
  for (const Case& c :
       {Case{false, 1, "no BezierSpline"}, Case{true, 0, "Duration of 0"}, Case{true, -2, "Duration of -2"}}) {
    SCOPED_TRACE(c.log);
    MoveAnimate& follower = Follower(c.duration, SplineWalkerMode::Loop, c.spline);
    const engine::Vector3 start = bit->transform().position();
    LogCapture log;
    follower.OnGenerate();
    Frames(30, Dt);
    EXPECT_EQ(log.Count("[MoveAnimate]"), 1u);
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_EQ(bit->transform().position(), start);
    EXPECT_EQ(follower.progress(), 0);
    scene.Destroy(follower.gameObject());
  }
}

TEST_F(MoveAnimateTest, ASplineWithABadPointCountIsOneLogLineAndTheFollowerStays) {
  auto& part = Group("Broken");
  // Joined cubic curves share their end points, so valid counts are 4, 7, 10 and so on; five
  // points fit none of them.
  part.AddComponent<BezierSpline>().points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  auto& b = Bit(part, {});
  auto& follower = part.AddComponent<MoveAnimate>();
  follower.Duration = 1;
  LogCapture log;
  // Called by hand inside the capture, so the single line allowed below covers the spline and the
  // follower together.
  part.GetComponent<BezierSpline>()->Awake();
  follower.OnGenerate();
  Frames(30, Dt);
  EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.front());
  EXPECT_EQ(b.transform().position(), engine::Vector3());
}

}  // namespace
}  // namespace animate_test
