// The endless tweens of the screens: the loading overlay's three pulsing dots and the steering
// hint's sweeping hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.hpp"
#include "engine/ui/image.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/ui/loading_ui.hpp"
#include "game/ui/start_screen.hpp"
#include "screens_fixture.hpp"
#include "template_fixture.hpp"

using namespace pluxo;

namespace {

// Samples endless tweens over scene time and compares them with where their cycle should stand,
// since there is no end to wait for. The dots need only the loading template, so this fixture
// registers the scene components and instantiates nothing else. The hand is watched in the full
// game scene, because the width of its sweep comes from the game controller.
class LoadingDotsTest : public testing_support::TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    RegisterGameSceneComponents();
    engine::AssetDatabase::Instance().SetRoot("assets");
  }
};

// How far a colour is from another, channel by channel.
float Distance(const engine::Color& a, const engine::Color& b) {
  // The largest difference, not the sum, so a tolerance holds for each channel by itself.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

TEST_F(LoadingDotsTest, EachDotPulsesToTheBackgroundAndBackAfterItsOwnDelayThenPauses) {
  engine::SceneObject* root = engine::AssetDatabase::Instance().Instantiate("Screens/Loading");
  ASSERT_NE(root, nullptr);
  const LoadingUI& loading = *root->GetComponent<LoadingUI>();
  const engine::Color background(0, 34 / 255.0f, 34 / 255.0f, 34 / 255.0f);
  const engine::Color white = engine::Color::white();
  struct Dot {
    const engine::Image* image;
    float delay, pause;
  };
  const Dot dots[] = {{loading.L0.get(), 0, 0.6f}, {loading.L1.get(), 0.3f, 0.3f}, {loading.L2.get(), 0.6f, 0}};
  double now = 0;
  // Takes a time counted from the start and runs only the difference, so the times must be given
  // in rising order.
  auto runTo = [&](double t) {
    Seconds(t - now);
    now = t;
  };
  for (const Dot& dot : dots) ASSERT_NE(dot.image, nullptr);
  // The three dots sampled together, each against its own phase; at 3.6 s all three are at
  // the darkest point of their second cycle.
  for (const double t : {0.2, 1.0, 1.3, 1.6, 2.3, 3.6, 4.9, 5.6, 5.9, 6.2}) {
    runTo(t);
    for (const Dot& dot : dots) {
      SCOPED_TRACE(testing::Message() << "dot " << dot.image->gameObject().name << " at " << t << " s");
      // One second to dark, one back, then the pause: 2.6, 2.3 and 2 s for the three dots.
      const double period = 2.0 + dot.pause;
      const double phase = t - dot.delay;
      if (phase < 0) {
        EXPECT_LT(Distance(dot.image->color, white), 0.02f) << "still white before its delay";
        continue;
      }
      // Time within the current cycle. For the last dot at 5.6 s the phase is 5, two cycles of 2 s
      // are over and 1 remains, its darkest point. The small term keeps rounding from placing an
      // exact multiple in the cycle before.
      const double inCycle = phase - period * std::floor(phase / period + 1e-6);
      if (std::abs(inCycle - 1.0) < 0.02) {
        EXPECT_LT(Distance(dot.image->color, background), 0.06f) << "darkest one second into a cycle";
      } else if (inCycle >= 2.0 - 0.02) {
        EXPECT_LT(Distance(dot.image->color, white), 0.06f) << "white at the end of a cycle and through its pause";
      }
    }
  }
}

using screens_test::ScreensTest;

TEST_F(ScreensTest, TheSteeringHandSweepsAQuarterScreenEachWayInAnEndlessTwoSecondLoop) {
  Build();
  const engine::Image& hand = *ui->StartScreen->TutorialHand;
  const float w = game->GetModifiedScreenWidth() * 0.25f;
  ASSERT_GT(w, 0);
  float low = 1e9f, high = -1e9f;
  double lowAt = 0, highAt = 0;
  const double from = scene->time.time;
  // Four seconds cover two whole loops, so both ends are met wherever the hand starts.
  for (int i = 0; i < 1000 && scene->time.time - from < 4.0; ++i) {
    const float x = hand.transform().position().x;
    if (x < low) low = x, lowAt = scene->time.time;
    if (x > high) high = x, highAt = scene->time.time;
    Frames(1);
  }
  EXPECT_NEAR(high - low, 2 * w, 0.02f * w) << "from x0 - w to x0 + w";
  // The low end may be recorded after the high one, so two loops are added before the remainder is
  // taken: a difference of -1 becomes 3, and then 1.
  const double lowToHigh = std::fmod(highAt - lowAt + 4.0, 2.0);
  EXPECT_NEAR(lowToHigh, 1.0, 0.05) << "one second across, linear";
  // The loop goes on: a second sweep reaches the same ends.
  float low2 = 1e9f, high2 = -1e9f;
  // Another 2.1 s, slightly more than one loop, so both ends come round again.
  for (int i = 0; i < 1000 && scene->time.time - from < 6.1; ++i) {
    low2 = std::min(low2, hand.transform().position().x);
    high2 = std::max(high2, hand.transform().position().x);
    Frames(1);
  }
  EXPECT_NEAR(low2, low, 0.02f * w);
  EXPECT_NEAR(high2, high, 0.02f * w);
}

}  // namespace
