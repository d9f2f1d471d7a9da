/*
 * Compares the portable float functions with the C library's double functions rounded to float,
 * allowing a difference of one ulp. A table gives each one-argument function its reference and
 * range, and a single loop sweeps them all. Further tests take what the sweep does not reach:
 * larger and tiny arguments, the quadrants of Atan2, infinities, NaN and signed zeros. The last
 * test looks up the C names at run time and requires results equal to those of the portable
 * functions.
 */
#include "engine/math/portable_math.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace engine;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Maps floats to integers that rise with the value, by mirroring the negative patterns. Both zeros
// map to 0, so a distance of 0 says nothing about the sign of a zero, and tests that care check
// signbit as well. NaN gets no special treatment and must be tested with isnan.
int32_t Ordered(float f) {
  int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? std::numeric_limits<int32_t>::min() - i : i;
}

// How many floats lie between the two (0 when equal, +0 and -0 one apart).
int64_t UlpsApart(float a, float b) { return std::llabs(static_cast<int64_t>(Ordered(a)) - Ordered(b)); }

struct Function {
  const char* name;
  float (*portable)(float);
  double (*exact)(double);  // the C library's double function, rounded once to float
  float low, high;
};

// The range of tan stops at 1.5, short of its pole at pi/2, about 1.5708; asin and acos cover
// their whole domain.
const Function Functions[] = {
    {"sin", portable::Sin, [](double x) { return std::sin(x); }, -100, 100},
    {"cos", portable::Cos, [](double x) { return std::cos(x); }, -100, 100},
    {"tan", portable::Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
    {"asin", portable::Asin, [](double x) { return std::asin(x); }, -1, 1},
    {"acos", portable::Acos, [](double x) { return std::acos(x); }, -1, 1},
    {"atan", portable::Atan, [](double x) { return std::atan(x); }, -50, 50},
};

}  // namespace

// Across each range (its ends included), the portable functions are within an ulp of the value
// that the double function rounds to: a wrong coefficient, range step or quadrant shows at once.
TEST(PortableMath, EachFunctionIsWithinAnUlpOfTheExactValue) {
  constexpr int Samples = 200001;
  for (const Function& f : Functions) {
    int64_t worst = 0;
    float worstAt = 0;
    for (int i = 0; i < Samples; ++i) {
      // Dividing by Samples - 1 makes the last sample the upper end. As Samples is odd and the
      // ranges are symmetric, the middle sample, i = 100000, is exactly 0.
      const float x = f.low + (f.high - f.low) * static_cast<float>(i) / (Samples - 1);
      const int64_t apart = UlpsApart(f.portable(x), static_cast<float>(f.exact(x)));
      // Only the worst argument is kept, so a failing function gives one message that names where
      // it is furthest off.
      if (apart > worst) worst = apart, worstAt = x;
    }
    EXPECT_LE(worst, 1) << f.name << " at " << worstAt;
  }
}

TEST(PortableMath, LargeAndTinyArgumentsStayAccurate) {
  // Three of these are the floats nearest to pi/4, pi/2 and pi. Near a zero an ulp is tiny:
  // Sin(3.1415927f) is about -8.7e-8 and must still be right to its last place, which needs an
  // accurate range reduction.
  const float cases[] = {1e-30f, 1e-8f, 3e-4f, 0.7853982f, 1.5707964f, 3.1415927f, 1000.5f, 65536.25f, 1e6f};
  for (const float x : cases) {
    EXPECT_LE(UlpsApart(portable::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << x;
    EXPECT_LE(UlpsApart(portable::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << x;
  }
}

TEST(PortableMath, Atan2KnowsItsQuadrantsAndSpecialValues) {
  const struct {
    float y, x;
  } cases[] = {
      {1, 1},    {1, -1},    {-1, -1},   {-1, 1},   {0.5f, 3},  {3, 0.5f},  {-2, 1e-6f},  {1e-6f, -2}, {0, 1},
      {-0.f, 1}, {0, -1},    {-0.f, -1}, {0, 0},    {-0.f, 0},  {0, -0.f},  {-0.f, -0.f}, {1, 0},      {-1, 0},
      {Inf, 1},  {-Inf, -1}, {1, Inf},   {1, -Inf}, {-1, -Inf}, {Inf, Inf}, {Inf, -Inf},  {-Inf, Inf}, {-Inf, -Inf},
  };
  for (const auto& c : cases) {
    const float expected = static_cast<float>(std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)));
    const float got = portable::Atan2(c.y, c.x);
    EXPECT_LE(UlpsApart(got, expected), 1) << "atan2(" << c.y << ", " << c.x << ") = " << got;
    // The distance check treats +0 and -0 as equal, so the sign is compared separately.
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "atan2(" << c.y << ", " << c.x << ")";
  }
  // NaN stays out of the table because a distance between NaN patterns would mean nothing.
  EXPECT_TRUE(std::isnan(portable::Atan2(NaN, 1)));
  EXPECT_TRUE(std::isnan(portable::Atan2(1, NaN)));
}

TEST(PortableMath, SpecialArgumentsGiveWhatTheCLibraryGives) {
  for (const float x : {Inf, -Inf, NaN}) {
    EXPECT_TRUE(std::isnan(portable::Sin(x))) << x;
    EXPECT_TRUE(std::isnan(portable::Cos(x))) << x;
    EXPECT_TRUE(std::isnan(portable::Tan(x))) << x;
  }
  for (const float x : {1.0001f, -1.5f, Inf, NaN}) {
    EXPECT_TRUE(std::isnan(portable::Asin(x))) << x;
    EXPECT_TRUE(std::isnan(portable::Acos(x))) << x;
  }
  for (float (*f)(float) : {portable::Sin, portable::Tan, portable::Asin, portable::Atan}) {
    EXPECT_TRUE(std::signbit(f(-0.f))) << "odd functions keep the sign of zero";
    EXPECT_FALSE(std::signbit(f(0.f)));
  }
  EXPECT_EQ(portable::Cos(0), 1);
  EXPECT_EQ(portable::Acos(1), 0);
  EXPECT_FLOAT_EQ(portable::Acos(-1), 3.14159265f);
  EXPECT_FLOAT_EQ(portable::Atan(Inf), 1.57079633f);
  EXPECT_FLOAT_EQ(portable::Atan(-Inf), -1.57079633f);
  float s = 0, c = 0;
  portable::SinCos(0.6f, s, c);
  // Exact equality: SinCos has to give the same bits as the separate functions, not merely close
  // ones.
  EXPECT_EQ(s, portable::Sin(0.6f));
  EXPECT_EQ(c, portable::Cos(0.6f));
}

// The names Bullet's shared libraries call are answered by the program, not by the C library:
// the physics steps compute with the portable functions too.
TEST(PortableMath, TheProgramAnswersTheCLibrarysNamesForBullet) {
  for (const char* name : {"sinf", "cosf", "sincosf", "asinf", "acosf", "atan2f"}) {
    void* found = dlsym(RTLD_DEFAULT, name);
    ASSERT_NE(found, nullptr) << name;
    Dl_info info{};
    // dladdr tells which loaded file contains the address, and so whose definition the lookup
    // found.
    ASSERT_NE(dladdr(found, &info), 0) << name;
    EXPECT_EQ(std::string(info.dli_fname).find("libm"), std::string::npos)
        << name << " is the C library's, from " << info.dli_fname;
  }
  // These locals hide the C functions of the same names, so the calls in the loop go through the
  // addresses found at run time.
  auto* sinf = reinterpret_cast<float (*)(float)>(dlsym(RTLD_DEFAULT, "sinf"));
  auto* atan2f = reinterpret_cast<float (*)(float, float)>(dlsym(RTLD_DEFAULT, "atan2f"));
  // Rounding errors add up in x, but both sides receive the same x, so the results can be compared
  // exactly.
  for (float x = -7; x < 7; x += 0.013f) {
    EXPECT_EQ(sinf(x), portable::Sin(x)) << x;
    EXPECT_EQ(atan2f(x, 0.7f), portable::Atan2(x, 0.7f)) << x;
  }
}
