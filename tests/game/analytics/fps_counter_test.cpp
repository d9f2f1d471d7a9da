#include "game/analytics/fps_counter.hpp"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "game/game_flow/game_controller.hpp"
#include "scene_fixture.hpp"

using engine::Prefs;
using pluxo::FpsCounter;
using pluxo::GameController;
using testing_support::SceneTest;

class FpsCounterTest : public SceneTest {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    Prefs::SetInt("LevelKey", 1);  // a level on which the verdict switches the second light
    scene.BeginConstruction();
    light = &scene.CreateObject("SecondLight");
    auto& object = scene.CreateObject("GameController");
    fps = &object.AddComponent<FpsCounter>();
    game = &object.AddComponent<GameController>();
    game->BonusLevelInterval = 3;
    game->SecondLight = light;
    scene.EndConstruction();
    Frames(1);
  }
  void TearDown() override { Prefs::DeleteAll(); }

  engine::SceneObject* light = nullptr;
  FpsCounter* fps = nullptr;
  GameController* game = nullptr;
};

TEST_F(FpsCounterTest, TheMeanFrameRateDecidesTheSecondLight) {
  struct Case {
    float frameSeconds;
    bool lightOn;
  } cases[] = {{1.0f / 60, true}, {1.0f / 45, true}, {1.0f / 35, false}, {1.0f / 30, false}};
  for (const auto& c : cases) {
    light->SetActive(!c.lightOn);
    fps->CollectAverageFps();
    Seconds(3.5, c.frameSeconds);
    ASSERT_EQ(fps->samples().size(), 3u) << c.frameSeconds;
    fps->SendFpsCounts();
    EXPECT_EQ(light->activeSelf(), c.lightOn) << c.frameSeconds;
    EXPECT_TRUE(fps->samples().empty());
  }
}

// Frame times summed in floating point land a hair either side of each second; a steady rate
// still samples as itself, so a steady 40 counts as fast.
TEST_F(FpsCounterTest, ASteadyRateSamplesAsItself) {
  for (int rate : {20, 30, 40, 45, 50, 60, 90, 120, 144}) {
    SCOPED_TRACE(rate);
    fps->CollectAverageFps();
    Seconds(5.5, 1.0f / static_cast<float>(rate));
    EXPECT_EQ(fps->samples(), std::vector<int>(5, rate));
    light->SetActive(rate < FpsCounter::CriticalFps);
    fps->SendFpsCounts();
    EXPECT_EQ(light->activeSelf(), rate >= FpsCounter::CriticalFps);
  }
}

TEST_F(FpsCounterTest, AWinWithinTheFirstSecondGivesNoVerdict) {
  light->SetActive(false);
  fps->CollectAverageFps();
  Seconds(0.5);
  fps->SendFpsCounts();
  EXPECT_FALSE(light->activeSelf());
  Seconds(2.0);  // sampling has stopped
  EXPECT_TRUE(fps->samples().empty());
}

TEST_F(FpsCounterTest, SamplesOfNoFramesAreDropped) {
  fps->CollectAverageFps();
  Frames(3, 2.0f);  // one frame every two real seconds: below one frame per second
  EXPECT_TRUE(fps->samples().empty());
}

TEST_F(FpsCounterTest, SamplesOfEveryAttemptCountUntilTheWin) {
  light->SetActive(true);
  fps->CollectAverageFps();
  Seconds(2.2, 1.0f / 60);  // a fast attempt that fails
  fps->CollectAverageFps();
  Seconds(2.2, 1.0f / 20);  // a slow one
  fps->CollectAverageFps();
  Seconds(2.2, 1.0f / 20);  // and the slow win
  ASSERT_EQ(fps->samples().size(), 6u);
  fps->SendFpsCounts();  // mean (60 + 60 + 20 * 4) / 6 = 33.3, below 40
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(FpsCounterTest, TimeScaleDoesNotStretchTheSampling) {
  scene.time.timeScale = 0.25f;  // the death slow motion
  fps->CollectAverageFps();
  Seconds(3.5);
  EXPECT_EQ(fps->samples().size(), 3u);
  for (int s : fps->samples()) EXPECT_NEAR(s, 60, 1);
}
