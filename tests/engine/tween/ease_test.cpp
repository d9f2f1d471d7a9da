/*
 * Checks the easing functions that map a tween's progress to a blend value. One table compares
 * chosen eases with known values, and a second runs the listed eases at both ends of the range and
 * beyond them. Plain tests cover the curves that leave the range on purpose and the conversion
 * between eases and their names.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchesTheCurveAtChosenPoints) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

// The sine of 45 degrees, which is where the sine eases stand at half progress.
const float kHalfSqrt2 = std::sqrt(2.0f) / 2.0f;

// Most values follow from the power: in-cubic at 0.5 is 0.125, and out-cubic mirrors it as 1 -
// 0.125 = 0.875. In-expo is 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125. In-bounce is one minus out-bounce
// at the mirrored time, 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f}, EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InSine, 0.5f, 1.0f - kHalfSqrt2}, EaseCase{Ease::OutSine, 0.5f, kHalfSqrt2},
                      EaseCase{Ease::InOutSine, 0.5f, 0.5f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      // Tweens that name no ease get the default, out-quad.
                      EaseCase{Ease::Unset, 0.5f, 0.75f}));

class EaseEnds : public ::testing::TestWithParam<Ease> {};

// The comparison is nearly exact because a tween must land on its end value. The plain exponential
// formula misses this, as 2^-10 at progress 0 is about 0.001, so such curves need their ends
// pinned.
TEST_P(EaseEnds, StartAtZeroAndEndAtOne) {
  EXPECT_FLOAT_EQ(EaseValue(GetParam(), 0.0f), 0.0f) << EaseName(GetParam());
  EXPECT_FLOAT_EQ(EaseValue(GetParam(), 1.0f), 1.0f) << EaseName(GetParam());
  // Outside [0, 1] the progress is clamped.
  EXPECT_FLOAT_EQ(EaseValue(GetParam(), -3.0f), 0.0f) << EaseName(GetParam());
  EXPECT_FLOAT_EQ(EaseValue(GetParam(), 4.0f), 1.0f) << EaseName(GetParam());
}

// The last argument names each test after its ease. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so EaseName has to keep to that.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseEnds,
                         ::testing::Values(Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                                           Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                           Ease::InOutCubic, Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
                                           Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, Ease::InBack, Ease::OutBack,
                                           Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                                           Ease::InBounce, Ease::OutBounce, Ease::InOutBounce),
                         [](const ::testing::TestParamInfo<Ease>& p) { return std::string(EaseName(p.param)); });

TEST(Ease, BackAndElasticOvershoot) {
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
  float highest = 0;
  // Sampling in steps of 0.01 finds the peak without fixing where it lies.
  for (int i = 1; i < 100; ++i)
    highest = std::max(highest, EaseValue(Ease::OutElastic, static_cast<float>(i) / 100.0f));
  EXPECT_GT(highest, 1.1f);
}

TEST(Ease, NamesRoundTrip) {
  // Walks the enum by number, so it relies on values without gaps and on InOutBounce being the
  // last. An ease added after it would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << i;
    EXPECT_EQ(parsed, e);
  }
  // Starts at a value that a failed parse would not plausibly write, to show that an unknown or
  // null name leaves the output as it was.
  Ease untouched = Ease::OutBack;
  EXPECT_FALSE(ParseEase("Wobbly", untouched));
  EXPECT_FALSE(ParseEase(nullptr, untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

}  // namespace
