/*
 * Tests the fever gauge from the first swallowed object to the end of the cool-down. Swallow
 * reports objects to the hole, which passes them to Fever; their volume gives points, and enough
 * points for the level start fever. From then on time drives everything: the effects, the warning
 * blinks, the end and the second without points. Most tests rely on the fixture's fever lasting 4
 * s with a 2 s warning, so the waits have to change along with those values.
 */
#include "game/black_hole/fever.hpp"

#include <gtest/gtest.h>

#include <string>

#include "black_hole_fixture.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"

namespace {

using black_hole_test::HoleTest;
using engine::Vector3;
using pluxo::Fever;
using pluxo::State;

constexpr Vector3 BoxOfScale01{1.9f, 1.9f, 1.9f};  // product 6.859: two points

class FeverTest : public HoleTest {
 protected:
  // Playing level `level` with an empty gauge.
  void PlayLevel(int level) {
    game->SetCurrentLevel(level);
    game->SetGameState(State::Playing);
    hole->Resume();
  }
  // No frame passes between the swallows, so the gauge cannot drain and point totals stay exact.
  void Swallow(int times, Vector3 measure = BoxOfScale01) {
    for (int i = 0; i < times; ++i) hole->OnObjectDestroyed(measure);
  }
  float Fill() const { return fills[0]->fillAmount(); }
};

TEST_F(FeverTest, TheThresholdRisesWithTheLevel) {
  struct Case {
    int level;
    float threshold;
  };
  // The cases sit on both sides of each step, such as 6 and 7 or 20 and 21, so a limit that is off
  // by one fails.
  const Case cases[] = {{-3, Fever::OutOfReach},
                        {-1, Fever::OutOfReach},
                        {0, Fever::OutOfReach},
                        {1, Fever::OutOfReach},
                        {2, 150},
                        {6, 150},
                        {7, 200},
                        {8, 200},
                        {9, 250},
                        {11, 250},
                        {12, 300},
                        {14, 300},
                        {15, 400},
                        {20, 400},
                        {21, 500},
                        {300, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Fever::CalculateEnterCount(c.level), c.threshold);
  }
}

TEST_F(FeverTest, ScaleBuckets) {
  struct Case {
    float volume;
    float points;
  };
  // A bucket's lower limit belongs to it: a volume of 2.99 gives 1 point, and exactly 3 gives 2.
  for (const Case& c : {Case{0, 1}, Case{2.99f, 1}, Case{3, 2}, Case{9.99f, 2}, Case{10, 3}, Case{24.99f, 3},
                        Case{25, 4}, Case{1e6f, 4}}) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(Fever::GetScaleBucket(c.volume), c.points);
  }
}

TEST_F(FeverTest, OnLevelTwoSeventyFiveBoxSwallowsStartFever) {
  PlayLevel(2);
  Swallow(1);
  EXPECT_FLOAT_EQ(fever->currentCount(), 2);
  EXPECT_FLOAT_EQ(Fill(), 2.0f / 150);
  EXPECT_FLOAT_EQ(fills[1]->fillAmount(), Fill()) << "both gauges show the same";
  // 74 swallows of 2 points make 148, just short of 150. The next one reaches the threshold and
  // starts fever within the call, which also empties the gauge.
  Swallow(73);
  EXPECT_FALSE(fever->IsInFever);
  EXPECT_FLOAT_EQ(fever->currentCount(), 148);
  Swallow(1);
  EXPECT_TRUE(fever->IsInFever);
  EXPECT_EQ(fever->FeverStartCount, 1);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0);
  EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(FeverTest, FeverIsOutOfReachOnTheFirstTwoLevelsAndOnBonusLevels) {
  for (int level : {0, 1, -1, -4}) {
    SCOPED_TRACE(level);
    PlayLevel(level);
    // A volume of 1000 is worth 4 points, so this adds up to 40000, far more than the highest
    // reachable threshold of 500.
    Swallow(10000, {10, 10, 10});
    EXPECT_FALSE(fever->IsInFever);
  }
}

TEST_F(FeverTest, OutsidePlayNothingFillsTheGauge) {
  PlayLevel(2);
  game->SetGameState(State::Dead);
  Swallow(100);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0);
  EXPECT_EQ(hole->SwallowedCount, 100) << "swallowed all the same";
}

TEST_F(FeverTest, ThreeSwallowsInOneFrameReachingTheThresholdStartOneFever) {
  PlayLevel(2);
  Swallow(74);
  // The first of the three brings 148 to 150 and starts fever; the other two already fall inside
  // it. Had they counted, the gauge would hold 4.
  Swallow(3);
  EXPECT_TRUE(fever->IsInFever);
  EXPECT_EQ(fever->FeverStartCount, 1);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0) << "the swallows after the start add nothing";
}

TEST_F(FeverTest, NoPointsDuringFeverAndForOneSecondAfterIt) {
  PlayLevel(2);
  Swallow(75);
  ASSERT_TRUE(fever->IsInFever);
  Seconds(1);
  Swallow(10);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0) << "during fever";
  // This is 4.1 s after the start, about 0.1 s into the cool-down. The later wait of 1.1 s then
  // ends just after it.
  Seconds(3.1);  // fever lasts 4 s
  ASSERT_FALSE(fever->IsInFever);
  Swallow(10);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0) << "in the cool-down";
  EXPECT_TRUE(fever->inCooldown());
  Seconds(1.1);
  Swallow(1);
  EXPECT_FLOAT_EQ(fever->currentCount(), 2) << "counting again";
}

TEST_F(FeverTest, TheGaugeDrainsOutsideFeverAndMayEndBelowZero) {
  fever->FeverDecrementAmount = 3;
  PlayLevel(2);
  Swallow(1);  // 2 points
  Seconds(0.5);
  // 2 points less 3 per second for half a second leaves 0.5. One frame at sixty per second drains
  // 0.05, so the tolerance allows for one frame more or less, and the same step is the most the
  // gauge can overshoot zero.
  EXPECT_NEAR(fever->currentCount(), 0.5f, 0.06f);
  EXPECT_NEAR(Fill(), 0.5f / 150, 0.06f / 150);
  Seconds(1);
  EXPECT_LT(fever->currentCount(), 0) << "not clamped";
  EXPECT_GT(fever->currentCount(), -0.06f) << "and then left alone";
  const float settled = fever->currentCount();
  Seconds(1);
  EXPECT_FLOAT_EQ(fever->currentCount(), settled);
}

TEST_F(FeverTest, FeverEndsAfterFeverSecondsAndTakesItsEffectsAlong) {
  PlayLevel(2);
  Swallow(75);
  EXPECT_TRUE(mainParticle->gameObject().activeSelf());
  EXPECT_TRUE(sparks->gameObject().activeSelf());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(mainParticle->loop);
  EXPECT_TRUE(circle->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(circle->alpha(), 0);
  Seconds(0.6);
  EXPECT_NEAR(circle->alpha(), 1, 1e-4f) << "faded in";
  EXPECT_FLOAT_EQ(well->maxRange(), well->FeverMaxRange);

  Seconds(3.45);  // just past the 4 s of fever
  EXPECT_FALSE(fever->IsInFever);
  EXPECT_FALSE(sparks->gameObject().activeSelf());
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_TRUE(mainParticle->gameObject().activeSelf()) << "the main effect finishes its particles";
  // The main effect only stops emitting when fever ends and is hidden later, while the sparks are
  // cleared and hidden at once.
  EXPECT_FALSE(mainParticle->isEmitting());
  EXPECT_FLOAT_EQ(well->maxRange(), well->MaxRange);
  Seconds(1.1);
  EXPECT_FALSE(mainParticle->gameObject().activeSelf());
  EXPECT_FALSE(circle->gameObject().activeSelf());
  EXPECT_NEAR(holeObject->transform().localScale().x, 1.5f, 1e-4f);
}

TEST_F(FeverTest, TheCircleBlinksEveryEighthOfTheWarning) {
  PlayLevel(2);
  Swallow(75);
  Seconds(2.0);  // the warning starts 4 - 2 s in; each eighth lasts 0.25 s
  // Only seven eighths are checked: the last look is at 3.75 s, and the eighth would end at 4 s
  // together with the fever itself.
  for (int eighth = 0; eighth < 7; ++eighth) {
    SCOPED_TRACE(eighth);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(circle->alpha(), eighth % 2 == 0 ? 0.0f : 1.0f);
  }
}

TEST_F(FeverTest, ResetDuringFeverStopsItAndCancelsWhatWasPending) {
  PlayLevel(2);
  Swallow(75);
  Seconds(0.5);
  hole->Resume();
  EXPECT_FALSE(fever->IsInFever);
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_FLOAT_EQ(fever->currentCount(), 0);
  // A second fever after the cool-down is not cut short or blinked by the first one's timers.
  Seconds(1.1);
  Swallow(75);
  ASSERT_TRUE(fever->IsInFever);
  // The second fever began 1.6 s after the first, so this is 4.2 s after the first start, past its
  // warning at 2 s and its end at 4 s. The second is 2.6 s old, when its own blinking has the
  // circle lit again, between 2.5 s and 2.75 s; another wait could find it dark.
  Seconds(2.6);  // the first fever's end and warning would both have fired by now
  EXPECT_TRUE(fever->IsInFever);
  EXPECT_NEAR(circle->alpha(), 1, 1e-4f) << "no early warning";
}

TEST_F(FeverTest, ADeathDuringFeverEndsItAndItsTimersWithIt) {
  PlayLevel(2);
  Swallow(75);
  Seconds(0.5);
  // Pause must cancel the timers just as Resume does. The times match the test above: 0.5 + 1.1 +
  // 2.6 = 4.2 s, so a leftover end from the first fever would have struck by the last check.
  hole->Pause();
  EXPECT_FALSE(fever->IsInFever);
  hole->Resume();
  Seconds(1.1);
  Swallow(75);
  ASSERT_TRUE(fever->IsInFever);
  Seconds(2.6);
  EXPECT_TRUE(fever->IsInFever) << "the stopped fever's end does not end this one";
}

TEST_F(FeverTest, SetFeverEnterCountHoldsUntilTheNextReset) {
  PlayLevel(2);
  fever->SetFeverEnterCount(4);
  Swallow(2);
  EXPECT_TRUE(fever->IsInFever);
  hole->Resume();
  EXPECT_EQ(fever->feverEnterCount(), 150);
}

TEST_F(FeverTest, TheExperimentSwitchesFeverOffForGood) {
  // The switch is set before the new Fever is built, as it is read during construction; the
  // fixture's own fever already exists and is on.
  game->Ab->SetAbValue("fever_enabled", false);
  scene.BeginConstruction();
  auto& offObject = scene.CreateObject("FeverOff", &holeObject->transform());
  auto& particles = scene.CreateObject("Effect", &offObject.transform()).AddComponent<engine::ParticleSystem>();
  // With play on awake turned off, only a started fever could make the effect play.
  particles.playOnAwake = false;
  auto& off = offObject.AddComponent<Fever>();
  off.BlackHole = hole;
  scene.EndConstruction();
  hole->Fever = &off;
  EXPECT_FALSE(off.enabledByAb());
  EXPECT_FALSE(offObject.activeSelf());
  PlayLevel(2);
  // 200 swallows are worth 400 points, well over the 150 needed, and the direct StartFever after
  // them skips the gauge altogether. Both ways in must stay shut.
  Swallow(200);
  off.StartFever();
  EXPECT_FALSE(off.IsInFever);
  EXPECT_FLOAT_EQ(off.currentCount(), 0);
  EXPECT_FALSE(particles.isPlaying());
}

TEST_F(FeverTest, AFeverOfNoLengthIsLoggedAndGetsFiveSeconds) {
  scene.BeginConstruction();
  auto& badObject = scene.CreateObject("BadFever");
  auto& badFever = badObject.AddComponent<Fever>();
  badFever.FeverSeconds = 0;
  badFever.FeverDecrementAmount = -2;
  // The capture has to be in place before EndConstruction, which is when the values are checked.
  // Each of the two bad fields logs one line: the length of 0 becomes 5, and the negative drain
  // becomes 0.
  testing_support::LogCapture log;
  scene.EndConstruction();
  EXPECT_EQ(log.Count("[Fever]"), 2u);
  EXPECT_FLOAT_EQ(badFever.FeverSeconds, 5);
  EXPECT_FLOAT_EQ(badFever.FeverDecrementAmount, 0);
}

}  // namespace
