#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using testing_support::LogCapture;
using tween_testing::TweenTest;

namespace {

class SequenceTest : public TweenTest {
 protected:
  // A linear tween of `v` from whatever it holds to `to`.
  Tween Drive(float& v, float to, float seconds) {
    return tweens.To<float>([&v] { return v; }, [&v](float x) { v = x; }, to, seconds).SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackOnOneTimeline) {
  float x = 0, y = 0, z = 0, w = 0;
  std::vector<double> calledAt;
  int completes = 0;
  Sequence s = tweens.NewSequence();
  s.Append(Drive(x, 1, 1))
      .Join(Drive(y, 2, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { calledAt.push_back(scene.time.time); })
      .Append(Drive(z, 1, 1))
      .Insert(0.5f, Drive(w, 4, 0.25f));
  s.OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Instant {
    double at;
    float x, y, z, w;
  };
  const Instant instants[] = {
      {0.25, 0.25f, 1.0f, 0, 0}, {0.625, 0.625f, 2.0f, 0, 2.0f}, {1.25, 1, 2, 0, 4}, {2.0, 1, 2, 0.5f, 4},
      {2.5, 1, 2, 1, 4},
  };
  double now = 0;
  for (const Instant& i : instants) {
    Run(i.at - now);
    now = i.at;
    EXPECT_NEAR(x, i.x, 1e-4f) << i.at;
    EXPECT_NEAR(y, i.y, 1e-4f) << i.at;
    EXPECT_NEAR(z, i.z, 1e-4f) << i.at;
    EXPECT_NEAR(w, i.w, 1e-4f) << i.at;
    if (i.at < 1.5) {
      EXPECT_TRUE(calledAt.empty()) << i.at;
    }
  }
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_NEAR(calledAt[0], 1.5, 1e-6);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(s.IsComplete());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, EndlessBlinkOfInstantSteps) {
  // Two instant steps and two pauses, looping: on for a quarter second, off for a quarter second.
  float alpha = 0.5f;
  Sequence s = tweens.NewSequence();
  s.Append(Drive(alpha, 1, 0)).AppendInterval(0.25f).Append(Drive(alpha, 0, 0)).AppendInterval(0.25f);
  s.SetLoops(-1);
  std::string seen;
  for (int frame = 0; frame < 24; ++frame) {
    Run(Tick);
    seen += alpha == 1.0f ? '1' : (alpha == 0.0f ? '0' : '?');
  }
  // Frame k ends at (k + 1) / 16 s; a step at time s shows from the frame that reaches s.
  EXPECT_EQ(seen, "111000011110000111100001");
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, DelayPrecedesTheFirstCycleOnly) {
  // A dot that fades out over 1 s, back over 1 s, rests 0.5 s; started after 0.5 s.
  float v = 1;
  Sequence s = tweens.NewSequence();
  s.Append(Drive(v, 0, 1)).Append(Drive(v, 1, 1)).AppendInterval(0.5f).SetLoops(-1).SetDelay(0.5f);
  struct Instant {
    double at;
    float v;
  };
  const Instant instants[] = {{0.25, 1}, {1.0, 0.5f}, {2.0, 0.5f}, {2.75, 1}, {3.5, 0.5f}, {4.5, 0.5f}, {6.0, 0.5f}};
  double now = 0;
  for (const Instant& i : instants) {
    Run(i.at - now);
    now = i.at;
    EXPECT_NEAR(v, i.v, 1e-4f) << i.at;
  }
  EXPECT_EQ(s.CompletedLoops(), 2);
}

TEST_F(SequenceTest, RestartRewindsMembersToTheirStart) {
  float a = 0, b = 10;
  Sequence s = tweens.NewSequence();
  s.Append(Drive(a, 1, 0.5f)).Append(Drive(b, 20, 0.5f)).SetLoops(2);
  Run(1.25);  // second cycle, a quarter second in
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_NEAR(b, 10.0f, 1e-4f);
  Run(1);
  EXPECT_NEAR(a, 1, 1e-4f);
  EXPECT_NEAR(b, 20, 1e-4f);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  float v = 0;
  std::vector<int> callbacks;
  Sequence s = tweens.NewSequence();
  s.Append(Drive(v, 1, 1)).InsertCallback(0.5f, [&] { callbacks.push_back(static_cast<int>(scene.time.time * 16)); });
  s.SetLoops(2, LoopType::Yoyo);
  Run(1.25);
  EXPECT_NEAR(v, 0.75f, 1e-4f);
  Run(1);
  EXPECT_NEAR(v, 0, 1e-4f);
  // The callback runs when the playhead crosses it, either way: at 0.5 s and at 1.5 s.
  EXPECT_EQ(callbacks, (std::vector<int>{8, 24}));
}

TEST_F(SequenceTest, MemberCallbacksRun) {
  float v = 0;
  int updates = 0, completes = 0;
  Sequence s = tweens.NewSequence();
  s.AppendInterval(0.25f).Append(Drive(v, 1, 0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }));
  Run(1);
  // The frame that reaches 0.25 s starts the member at its start value, then eight frames move it.
  EXPECT_EQ(updates, 9);
  EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, KillByAMembersTargetEndsTheSequence) {
  Transform& circle = NewTransform("circle");
  float v = 0;
  int completes = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.Number(
               0, 1, 1, [&](float x) { v = x; }, circle))
      .OnComplete([&] { ++completes; });
  Run(0.25);
  EXPECT_TRUE(tweens.IsTweening(circle));
  EXPECT_EQ(tweens.Kill(circle), 1);
  float frozen = v;
  Run(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(v, frozen);
  EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, SequenceTargetKillsFromInsideItsOwnCallback) {
  Transform& circle = NewTransform("circle");
  float v = 0;
  Sequence s = tweens.NewSequence(circle);
  s.Append(Drive(v, 1, 1)).InsertCallback(0.25f, [&] { tweens.Kill(circle); }).Append(Drive(v, 5, 1));
  Run(2);
  EXPECT_FALSE(s.IsActive());
  EXPECT_NEAR(v, 0.25f, 1e-4f);
}

TEST_F(SequenceTest, DestroyedMemberTargetIsSkipped) {
  SceneObject& gone = scene.CreateObject("gone");
  int goneWrites = 0;
  float v = 0;
  Sequence s = tweens.NewSequence();
  s.Append(tweens.Number(
               0, 1, 1, [&](float) { ++goneWrites; }, gone))
      .Join(Drive(v, 1, 1));
  Run(0.25);
  scene.Destroy(gone);
  Run(1);
  EXPECT_EQ(goneWrites, 4);
  EXPECT_NEAR(v, 1, 1e-4f);
  EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, BuiltInsideACallbackWhileOthersRun) {
  // Two fresh tweens wait paused at the front of the list; halfway through a pass, a callback
  // moves them into a new sequence. Every other tween still takes exactly one step per frame.
  float a = 0, b = 0;
  Tween first = Drive(a, 1, 0.5f).Pause();
  Tween second = Drive(b, 1, 0.5f).Pause();
  std::vector<float> values(40, 0);
  Sequence built;
  for (size_t i = 0; i < values.size(); ++i) {
    Tween t = Drive(values[i], 1, 1);
    if (i == 20)
      t.OnUpdate([&] {
        if (built) return;
        built = tweens.NewSequence();
        built.Append(first.Play()).Append(second.Play());
      });
  }
  Run(Tick);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], 0.0625f, 1e-5f) << i;
  Run(1);
  for (float v : values) EXPECT_NEAR(v, 1, 1e-5f);
  EXPECT_NEAR(a, 1, 1e-5f);
  EXPECT_NEAR(b, 1, 1e-5f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  LogCapture logs;
  float v = 0;
  Tween started = Drive(v, 1, 1);
  Run(Tick);
  Sequence s = tweens.NewSequence();
  s.Append(started);
  EXPECT_TRUE(logs.Contains("Tween: only a fresh tween can be added to a sequence"));
  EXPECT_TRUE(started.IsPlaying());
  Tween member = Drive(v, 2, 1);
  s.Append(member);
  tweens.NewSequence().Append(member);
  EXPECT_EQ(logs.Count("only a fresh tween"), 2u);
  s.Append(s);
  EXPECT_TRUE(logs.Contains("a sequence cannot be put into a sequence"));
  member.Kill();
  EXPECT_TRUE(logs.Contains("ends with its sequence"));
  EXPECT_TRUE(member.IsActive());
  Run(Tick);
  s.AppendInterval(1);
  EXPECT_TRUE(logs.Contains("cannot add to a sequence that has started"));
  Tween endless = Drive(v, 3, 1).SetLoops(-1);
  tweens.NewSequence().Append(endless);
  EXPECT_TRUE(logs.Contains("plays once inside a sequence"));
}

}  // namespace
