/*
 * Checks the tweens that drive a transform: moves, scales, turns, paths, punches and shakes. A
 * test starts a tween on a transform in the fixture's scene, advances time, and reads the
 * transform back at instants where the value can be worked out by hand. Linear ease is set
 * wherever intermediate values matter, since the default curve would bend them. The remaining
 * tests cover killing by transform, destroying the target, and a scene that has no tween manager.
 */
#include "engine/tween/transform_tweens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/random.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using tween_testing::TweenTest;

namespace {

// Signed angle in (-180, 180].
float Signed(float degrees) {
  // fmod keeps the sign of its input and leaves a value between -360 and 360, so one correction
  // either way is enough: 350 becomes -10, and -180 becomes 180.
  float d = std::fmod(degrees, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

class TransformTweensTest : public TweenTest {};

TEST_F(TransformTweensTest, EachKindAtChosenInstants) {
  // start creates the tween under test, and read reduces the transform to one number. Some readers
  // pack two components into that number, so that a change to the wrong axis shows as well.
  struct Case {
    std::string name;
    std::function<Tween(Transform&)> start;
    std::function<float(Transform&)> read;
    float atQuarter, atHalf, atEnd;
  };
  // World x begins at 5, so a move to 9 gives 5 + 4 * 0.25 = 6 after a quarter. For world y the
  // reader adds 100 * y to x: 5 + 100 * 1 = 105, which would be off if x had moved. For scale x it
  // is 10 * 2 + 1 = 21.
  const Case cases[] = {
      {"world move",
       [](Transform& t) {
         return TransformTweens::Move(t, {9, 0, 0}, 1);
       },
       [](Transform& t) { return t.position().x; }, 6, 7, 9},
      {"world x", [](Transform& t) { return TransformTweens::MoveX(t, 13, 1); },
       [](Transform& t) { return t.position().x; }, 7, 9, 13},
      {"world y keeps x", [](Transform& t) { return TransformTweens::MoveY(t, 4, 1); },
       [](Transform& t) { return t.position().x + 100 * t.position().y; }, 105, 205, 405},
      {"world z", [](Transform& t) { return TransformTweens::MoveZ(t, 2, 1); },
       [](Transform& t) { return t.position().z; }, 0.5f, 1, 2},
      {"local move",
       [](Transform& t) {
         return TransformTweens::LocalMove(t, {0, 0, 8}, 1);
       },
       [](Transform& t) { return t.localPosition().z; }, 2, 4, 8},
      {"local x", [](Transform& t) { return TransformTweens::LocalMoveX(t, 4, 1); },
       [](Transform& t) { return t.localPosition().x; }, 1, 2, 4},
      {"local y", [](Transform& t) { return TransformTweens::LocalMoveY(t, -4, 1); },
       [](Transform& t) { return t.localPosition().y; }, -1, -2, -4},
      {"local z", [](Transform& t) { return TransformTweens::LocalMoveZ(t, 4, 1); },
       [](Transform& t) { return t.localPosition().z; }, 1, 2, 4},
      {"uniform scale", [](Transform& t) { return TransformTweens::Scale(t, 3, 1); },
       [](Transform& t) { return t.localScale().x + t.localScale().y + t.localScale().z; }, 4.5f, 6, 9},
      {"scale vector",
       [](Transform& t) {
         return TransformTweens::Scale(t, Vector3{1, 5, 1}, 1);
       },
       [](Transform& t) { return t.localScale().y; }, 2, 3, 5},
      {"scale x", [](Transform& t) { return TransformTweens::ScaleX(t, 5, 1); },
       [](Transform& t) { return t.localScale().x * 10 + t.localScale().y; }, 21, 31, 51},
      {"scale y", [](Transform& t) { return TransformTweens::ScaleY(t, 0, 1); },
       [](Transform& t) { return t.localScale().y; }, 0.75f, 0.5f, 0},
      {"scale z", [](Transform& t) { return TransformTweens::ScaleZ(t, 2, 1); },
       [](Transform& t) { return t.localScale().z; }, 1.25f, 1.5f, 2},
      {"local rotate",
       [](Transform& t) {
         return TransformTweens::LocalRotate(t, {0, 90, 0}, 1);
       },
       [](Transform& t) { return t.localEulerAngles().y; }, 22.5f, 45, 90},
      {"rotate about world y",
       [](Transform& t) {
         // The axis has length 2 to show that only its direction counts. The cosine of the angle
         // is read because it does not depend on how a full turn is expressed: 90, 180 and 360
         // degrees give 0, -1 and 1.
         return TransformTweens::RotateAround(t, {0, 2, 0}, 360, 1);
       },
       [](Transform& t) { return std::cos(t.eulerAngles().y * Mathf::Deg2Rad); }, 0, -1, 1},
      {"rotate by euler",
       [](Transform& t) {
         // Two full turns backwards: a quarter of the way is -180, which Signed reports as 180,
         // and halfway is -360, which is 0. A tween that took the shortest way to its end rotation
         // would not move at all.
         return TransformTweens::RotateBy(t, {0, 0, -720}, 1);
       },
       [](Transform& t) { return Signed(t.eulerAngles().z); }, 180, 0, 0},
  };
  for (const Case& c : cases) {
    // The parent moves world positions by (5, 0, 0), so world and local tweens differ.
    Transform& parent = NewTransform("parent");
    parent.SetPosition({5, 0, 0});
    Transform& t = NewTransform("t");
    // The local pose is kept and not the world pose, so t lands at world x 5 with a local position
    // of zero.
    t.SetParent(&parent, false);
    // The default out-quad ease would already be at 0.4375 after a quarter of the time, so the
    // values in the table hold for linear ease only.
    Tween tween = c.start(t).SetEase(Ease::Linear);
    Run(0.25);
    EXPECT_NEAR(c.read(t), c.atQuarter, 1e-3f) << c.name;
    Run(0.25);
    EXPECT_NEAR(c.read(t), c.atHalf, 1e-3f) << c.name;
    Run(0.5);
    EXPECT_NEAR(c.read(t), c.atEnd, 1e-3f) << c.name;
    EXPECT_TRUE(tween.IsComplete()) << c.name;
    scene.Destroy(parent.gameObject());
    Run(Tick);
  }
}

TEST_F(TransformTweensTest, EndlessFullTurnsNeverSnap) {
  Transform& t = NewTransform();
  t.SetLocalEulerAngles({10, 20, 30});
  TransformTweens::RotateAround(t, Vector3::up(), 360, 1).SetEase(Ease::Linear).SetLoops(-1);
  Quaternion previous = t.rotation();
  // Three full loops and three frames more, so the check crosses each seam between loops as well
  // as the frames inside them.
  for (int frame = 0; frame < 16 * 3 + 3; ++frame) {
    Run(Tick);
    // 360 degrees per second in frames of 1/16 s.
    EXPECT_NEAR(Quaternion::Angle(previous, t.rotation()), 22.5f, 0.05f) << frame;
    previous = t.rotation();
  }
}

TEST_F(TransformTweensTest, IncrementalTurnsKeepAdding) {
  Transform& t = NewTransform();
  // Each incremental loop starts from where the last one ended: two whole loops and a half make 90
  // * 2.5 = 225 degrees.
  TransformTweens::RotateAround(t, Vector3::right(), 90, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Run(2.5);
  EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::AngleAxis(225, Vector3::right())), 0, 0.05f);
}

TEST_F(TransformTweensTest, KillByTransformStopsItsTweens) {
  Transform& t = NewTransform();
  Tween move = TransformTweens::Move(t, {1, 0, 0}, 1);
  Tween scale = TransformTweens::Scale(t, 2, 1);
  Run(0.25);
  // Kill returns the number of tweens it ended, here the move and the scale.
  EXPECT_EQ(tweens.Kill(t), 2);
  // Taken after the kill, so the comparison below shows that the transform stays where the tween
  // left it and does not jump to either end.
  Vector3 p = t.position();
  Run(1);
  EXPECT_EQ(t.position(), p);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
}

TEST_F(TransformTweensTest, DestroyedTransformIsLeftAlone) {
  Transform& t = NewTransform();
  Tween move = TransformTweens::Move(t, {1, 0, 0}, 1);
  Run(0.25);
  scene.Destroy(t.gameObject());
  Run(1);  // under the address sanitizer a touch of the freed transform would fail here
  EXPECT_FALSE(move.IsActive());
  // Losing the target ends the tween without counting as completion.
  EXPECT_FALSE(move.IsComplete());
}

TEST_F(TransformTweensTest, PathThroughOneWaypointIsAStraightMove) {
  Transform& t = NewTransform();
  // The path starts at the transform's current position, so a single waypoint already makes a
  // segment of two points.
  TransformTweens::MovePath(t, {{0, 0, 4}}, 1, PathMode::Full3D, 10).SetEase(Ease::Linear);
  Run(0.5);
  // The middle is found through the path's distance table and gets a wide tolerance. The end has
  // to match the waypoint closely.
  EXPECT_NEAR(t.position().z, 2, 0.05f);
  EXPECT_NEAR(t.position().x, 0, 1e-4f);
  Run(0.5);
  EXPECT_NEAR(t.position().z, 4, 1e-4f);
}

TEST_F(TransformTweensTest, PathCurvesThroughItsWaypoints) {
  Transform& t = NewTransform();
  t.SetPosition({0, 1, 0});
  TransformTweens::MovePath(t, {{2, 3, 0}, {4, 1, 0}}, 1).SetEase(Ease::Linear);
  float highest = 0;
  for (int i = 0; i < 16; ++i) {
    Run(Tick);
    highest = std::max(highest, t.position().y);
    // The eighth of sixteen frames ends at exactly 0.5 s.
    if (i == 7) {
      // Halfway along a symmetric path is its middle waypoint.
      EXPECT_NEAR(t.position().x, 2, 1e-2f);
      EXPECT_NEAR(t.position().y, 3, 1e-2f);
    }
  }
  // The start and the last waypoint both have height 1, so a peak of 3 shows that the path neither
  // cuts the middle waypoint short nor rises above it.
  EXPECT_NEAR(highest, 3, 1e-2f);
  EXPECT_NEAR(t.position().x, 4, 1e-4f);
  EXPECT_NEAR(t.position().y, 1, 1e-4f);
}

TEST_F(TransformTweensTest, TopDownPathKeepsItsHeight) {
  Transform& t = NewTransform();
  t.SetPosition({0, 2, 0});
  // The waypoint heights 9 and -9 lie far from the starting height of 2, so any use of them would
  // show at once.
  TransformTweens::MovePath(t, {{1, 9, 1}, {2, -9, 4}}, 1, PathMode::TopDown2D).SetEase(Ease::Linear);
  for (int i = 0; i < 16; ++i) {
    Run(Tick);
    EXPECT_FLOAT_EQ(t.position().y, 2) << i;
  }
  EXPECT_NEAR(t.position().z, 4, 1e-4f);
}

TEST_F(TransformTweensTest, PunchOutAndBackTwice) {
  // A punch of 0.2 over 0.25 s without vibration, played twice.
  Transform& t = NewTransform();
  TransformTweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.25f, 0, 0).SetEase(Ease::Linear).SetLoops(2);
  // One punch lasts four frames of 1/16 s: two out to 1.2 and two back to 1. The second loop
  // repeats them from the same start.
  const float expected[] = {1.1f, 1.2f, 1.1f, 1.0f, 1.1f, 1.2f, 1.1f, 1.0f};
  for (float e : expected) {
    Run(Tick);
    EXPECT_NEAR(t.localScale().x, e, 1e-4f);
    EXPECT_NEAR(t.localScale().z, e, 1e-4f);
  }
}

TEST_F(TransformTweensTest, ElasticPunchSwingsPastTheStartAndSettles) {
  Transform& t = NewTransform();
  t.SetLocalScale({2, 2, 2});
  TransformTweens::PunchScale(t, {1, 0, 0}, 1, 4, 1).SetEase(Ease::Linear);
  float lowest = 2, highest = 2;
  // 64 frames of 1/64 s cover the whole second, so the last check reads the settled value. The
  // fine steps also keep the peaks from falling between two frames.
  for (int i = 0; i < 64; ++i) {
    Frames(1, 1.0f / 64);
    lowest = std::min(lowest, t.localScale().x);
    highest = std::max(highest, t.localScale().x);
    EXPECT_FLOAT_EQ(t.localScale().y, 2);
  }
  // The first swing reaches the full punch, 2 + 1 = 3.
  EXPECT_NEAR(highest, 3, 0.01f);
  EXPECT_LT(lowest, 1.5f);  // the first swing back goes 0.8 past the start
  EXPECT_NEAR(t.localScale().x, 2, 1e-4f);
}

TEST_F(TransformTweensTest, ShakeStaysWithinStrengthAndReturns) {
  struct Case {
    bool fadeOut;
    int vibrato;
  };
  for (const Case& c : {Case{true, 10}, Case{false, 10}, Case{false, 0}}) {
    // A fixed seed gives the same shake in each run, so the thresholds below do not depend on
    // luck.
    Random::InitState(7);
    Transform& t = NewTransform();
    // A start of 40 degrees shows that the shake is added to the existing rotation and returns to
    // it, not to zero.
    t.SetLocalEulerAngles({0, 0, 40});
    TransformTweens::ShakeRotation(t, 2, {0, 0, 30}, c.vibrato, 90, c.fadeOut).SetEase(Ease::Linear);
    float firstHalf = 0, lastTenth = 0;
    int signChanges = 0;
    float previous = 0;
    // 160 frames of 1/80 s make up the two seconds of the shake. Frames below 80 are its first
    // half, and those from 144 on are its last tenth.
    for (int i = 0; i < 160; ++i) {
      Frames(1, 1.0f / 80);
      float offset = Signed(t.localEulerAngles().z - 40);
      EXPECT_LE(std::fabs(offset), 30.01f);
      EXPECT_NEAR(t.localEulerAngles().x, 0, 1e-3f);
      if (i < 80) firstHalf = std::max(firstHalf, std::fabs(offset));
      if (i >= 144) lastTenth = std::max(lastTenth, std::fabs(offset));
      // Offsets near zero are skipped before previous is updated, so jitter around the start is
      // not taken for swings. A run of 3, 0.2, -4 still counts as one change of sign.
      if (std::fabs(offset) < 0.5f) continue;
      if (offset * previous < 0) ++signChanges;
      previous = offset;
    }
    EXPECT_NEAR(Signed(t.localEulerAngles().z - 40), 0, 1e-3f) << c.fadeOut;
    EXPECT_GT(firstHalf, 5.0f);
    if (c.vibrato == 10) {
      EXPECT_GE(signChanges, 10) << c.fadeOut;
      if (c.fadeOut) {
        // With fading, the last tenth must have shrunk to under a third of the early swings.
        EXPECT_LT(lastTenth, firstHalf * 0.3f);
      } else {
        // Without fading, the shake must still be clearly visible near the end, although the final
        // frame returns to the start.
        EXPECT_GT(lastTenth, 1.0f);
      }
    } else {
      // Without vibration a single slow swing out and back.
      EXPECT_EQ(signChanges, 0);
    }
  }
}

// Uses a plain scene in place of the fixture, because the fixture's scene has a tween manager.
TEST(TransformTweensWithoutManager, LogsAndReturnsAnEmptyHandle) {
  LogCapture logs;
  Scene scene;
  Transform& t = scene.CreateObject("t").transform();
  // The returned handle can still be queried and reports itself inactive, so callers need no check
  // of their own before using it.
  EXPECT_FALSE(TransformTweens::Move(t, {1, 1, 1}, 1).IsActive());
  EXPECT_TRUE(logs.Contains("Tween: the scene has no tween manager"));
}

}  // namespace
