// The engine's trigonometric functions (src/engine/math/portable_libm.cpp) against long double
// references: C's special cases bit for bit, sweeps within an ulp, and the program's binding.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/trig_digest.hpp"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
// Halving and quartering are exact in binary floating point, so kPiF / 2 and kPiF / 4 are
// themselves the floats nearest to pi/2 and pi/4, and the tables below can demand them bit for
// bit.
constexpr float kPiF = 3.14159265358979323846f;

// Distance in representable values; 0 when both are NaN.
std::int64_t Ulps(float a, float b) {
  // A NaN on one side only gives the largest distance, so it fails whatever bound the caller sets.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  // Negative floats have patterns that grow as the value falls, so they are mirrored to make the
  // integers rise with the value. -0.0f is INT32_MIN and maps to 0, the same as +0.0f; the
  // smallest negative subnormal, 0x80000001, maps to -1. The 64-bit result leaves room for the
  // difference of two keys of opposite sign.
  auto key = [](float v) {
    std::int64_t i = std::bit_cast<std::int32_t>(v);
    return i < 0 ? std::int64_t{INT32_MIN} - i : i;
  };
  return std::llabs(key(a) - key(b));
}

std::int64_t Ulps(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  // The same mirroring for 64-bit patterns: both zeros get key 0, and each step away from zero
  // changes the key by one.
  auto key = [](double v) {
    std::int64_t i = std::bit_cast<std::int64_t>(v);
    return i < 0 ? INT64_MIN - i : i;
  };
  std::int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// Stricter than Ulps about zeros, which must agree in sign here, but any NaN matches any other,
// whatever its payload. If only b is NaN the patterns differ and the result is false.
bool SameBits(float a, float b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// One row per function under test. sincosf has two rows, one for each output, so its halves go
// through the same checks as sinf and cosf.
struct Unary {
  const char* name;
  std::function<float(float)> ours;
  std::function<long double(long double)> reference;
};

// The table is built on the first call and lives until the program ends, so the references that
// Function hands out stay valid.
const std::vector<Unary>& UnaryFunctions() {
  static const std::vector<Unary> functions = {
      {"sinf", [](float x) { return sinf(x); }, [](long double x) { return sinl(x); }},
      {"cosf", [](float x) { return cosf(x); }, [](long double x) { return cosl(x); }},
      {"sincosf.sin",
       [](float x) {
         float s, c;
         sincosf(x, &s, &c);
         return s;
       },
       [](long double x) { return sinl(x); }},
      {"sincosf.cos",
       [](float x) {
         float s, c;
         sincosf(x, &s, &c);
         return c;
       },
       [](long double x) { return cosl(x); }},
      {"tanf", [](float x) { return tanf(x); }, [](long double x) { return tanl(x); }},
      {"asinf", [](float x) { return asinf(x); }, [](long double x) { return asinl(x); }},
      {"acosf", [](float x) { return acosf(x); }, [](long double x) { return acosl(x); }},
      {"atanf", [](float x) { return atanf(x); }, [](long double x) { return atanl(x); }},
  };
  return functions;
}

const Unary& Function(const std::string& name) {
  for (const Unary& f : UnaryFunctions())
    if (name == f.name) return f;
  // A misspelt name in a test's table ends that test with an exception rather than leaving the
  // case unchecked.
  throw std::invalid_argument(name);
}

// Checks one function over the arguments: every result within an ulp of the correctly rounded
// one, and almost all of them exactly it (the float functions work in double).
void ExpectWithinAnUlp(const Unary& f, const std::vector<float>& arguments) {
  std::size_t inexact = 0, checked = 0;
  for (float x : arguments) {
    // Widening the float argument to long double is exact, so the only roundings in the expected
    // value are those of the reference function and of this cast.
    const float want = static_cast<float>(f.reference(x));
    const float got = f.ours(x);
    const std::int64_t ulps = Ulps(got, want);
    ++checked;
    if (ulps != 0) ++inexact;
    // One ulp of difference is tolerated and only counted; anything more is reported with the
    // argument's bit pattern, so that the exact float can be reproduced.
    if (ulps > 1) {
      ADD_FAILURE() << f.name << "(" << x << " = 0x" << std::hex << std::bit_cast<std::uint32_t>(x) << std::dec
                    << ") = " << got << ", want " << want << " (" << ulps << " ulps)";
      // Stopping at the first bad argument gives one failure per function instead of a flood, and
      // skips the count of inexact results below.
      return;
    }
  }
  // The division is on integers: 400001 arguments allow 40 inexact results, and fewer than 10000
  // arguments allow none.
  EXPECT_LE(inexact, checked / 10000) << f.name << ": results not correctly rounded";
}

// Float bit patterns a fixed stride apart from `first` to `last` (as unsigned patterns), both signs.
std::vector<float> Patterns(std::uint32_t first, std::uint32_t last, std::uint32_t stride) {
  std::vector<float> out;
  // The counter has 64 bits so that adding the stride near the top of the 32-bit range cannot wrap
  // around and keep the loop going forever.
  for (std::uint64_t b = first; b <= last; b += stride) {
    out.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(b)));
    // Negation flips only the sign bit, so pattern 0 contributes both +0 and -0.
    out.push_back(-out.back());
  }
  return out;
}

// Returns count + 1 values, because both ends are included. With lo = -1, hi = 1 and count =
// 400000 the last value is -1 + 2 * 400000 / 400000, exactly 1, so a sweep for asinf does not step
// outside its domain.
std::vector<float> Evenly(float lo, float hi, int count) {
  std::vector<float> out;
  for (int i = 0; i <= count; ++i) out.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count));
  return out;
}

TEST(PortableLibm, SpecialCasesAreAsCSaysBitForBit) {
  struct Case {
    const char* function;
    float x;
    float expected;
  };
  // For tiny arguments sin(x) differs from x by far less than half an ulp, so 1e-30f and the
  // subnormal -1e-45f must come back unchanged. 1.0000001f is the next float above 1, the closest
  // argument for which asinf and acosf have no real result.
  const Case cases[] = {
      {"sinf", 0.0f, 0.0f},         {"sinf", -0.0f, -0.0f},      {"sinf", kInf, kNan},
      {"sinf", -kInf, kNan},        {"sinf", kNan, kNan},        {"sinf", 1e-30f, 1e-30f},
      {"sinf", -1e-45f, -1e-45f},   {"cosf", 0.0f, 1.0f},        {"cosf", -0.0f, 1.0f},
      {"cosf", kInf, kNan},         {"cosf", kNan, kNan},        {"sincosf.sin", -0.0f, -0.0f},
      {"sincosf.cos", -0.0f, 1.0f}, {"sincosf.sin", kInf, kNan}, {"sincosf.cos", kNan, kNan},
      {"tanf", 0.0f, 0.0f},         {"tanf", -0.0f, -0.0f},      {"tanf", -kInf, kNan},
      {"asinf", 0.0f, 0.0f},        {"asinf", -0.0f, -0.0f},     {"asinf", 1.0f, kPiF / 2},
      {"asinf", -1.0f, -kPiF / 2},  {"asinf", 1.0000001f, kNan}, {"asinf", -2.0f, kNan},
      {"asinf", kInf, kNan},        {"asinf", kNan, kNan},       {"acosf", 1.0f, 0.0f},
      {"acosf", -1.0f, kPiF},       {"acosf", 0.0f, kPiF / 2},   {"acosf", -0.0f, kPiF / 2},
      {"acosf", 1.0000001f, kNan},  {"acosf", -kInf, kNan},      {"acosf", kNan, kNan},
      {"atanf", 0.0f, 0.0f},        {"atanf", -0.0f, -0.0f},     {"atanf", kInf, kPiF / 2},
      {"atanf", -kInf, -kPiF / 2},  {"atanf", kNan, kNan},       {"atanf", 1.0f, kPiF / 4},
  };
  for (const Case& c : cases) {
    const float got = Function(c.function).ours(c.x);
    // Plain == would accept +0 for -0 and would reject NaN for NaN; SameBits does the reverse on
    // both counts.
    EXPECT_TRUE(SameBits(got, c.expected)) << c.function << "(" << c.x << ") = " << got << ", want " << c.expected;
  }
}

TEST(PortableLibm, Atan2QuadrantsZerosAndInfinitiesAreAsCSays) {
  struct Case {
    float y, x, expected;
  };
  // The sign of a zero y picks the side of the cut along negative x: (0, -1) gives pi and (-0, -1)
  // gives -pi. In the two extreme pairs at the end the quotient leaves the float range: 1e-45 /
  // 3e38 underflows to 0, and its inverse overflows, yet the angle must still be pi/2.
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f},        {-0.0f, 1.0f, -0.0f},        {0.0f, 0.0f, 0.0f},
      {-0.0f, 0.0f, -0.0f},      {0.0f, -0.0f, kPiF},         {-0.0f, -0.0f, -kPiF},
      {0.0f, -1.0f, kPiF},       {-0.0f, -1.0f, -kPiF},       {1.0f, 0.0f, kPiF / 2},
      {1.0f, -0.0f, kPiF / 2},   {-1.0f, 0.0f, -kPiF / 2},    {kInf, kInf, kPiF / 4},
      {-kInf, kInf, -kPiF / 4},  {kInf, -kInf, 3 * kPiF / 4}, {-kInf, -kInf, -3 * kPiF / 4},
      {kInf, 5.0f, kPiF / 2},    {-kInf, -5.0f, -kPiF / 2},   {5.0f, kInf, 0.0f},
      {-5.0f, kInf, -0.0f},      {5.0f, -kInf, kPiF},         {-5.0f, -kInf, -kPiF},
      {1.0f, 1.0f, kPiF / 4},    {1.0f, -1.0f, 3 * kPiF / 4}, {-1.0f, -1.0f, -3 * kPiF / 4},
      {kNan, 1.0f, kNan},        {1.0f, kNan, kNan},          {1e-45f, 3e38f, 0.0f},
      {3e38f, 1e-45f, kPiF / 2},
  };
  for (const Case& c : cases) {
    const float got = atan2f(c.y, c.x);
    EXPECT_TRUE(SameBits(got, c.expected)) << "atan2f(" << c.y << ", " << c.x << ") = " << got;
  }
}

TEST(PortableLibm, FloatFunctionsAreWithinAnUlpOverEveryExponent) {
  // Patterns over every exponent, huge arguments (far beyond a float's short reduction) and NaNs.
  const std::vector<float> all = Patterns(0, 0x7FFFFFFF, 4099);
  // 0x3F800000 is 1.0f, the end of the domain of asinf and acosf.
  const std::vector<float> upToOne = Patterns(0, 0x3F800000, 1021);
  for (const char* name : {"sinf", "cosf", "sincosf.sin", "sincosf.cos", "tanf", "atanf"})
    ExpectWithinAnUlp(Function(name), all);
  for (const char* name : {"asinf", "acosf"}) ExpectWithinAnUlp(Function(name), upToOne);
}

TEST(PortableLibm, FloatFunctionsAreWithinAnUlpWhereTheGameWorks) {
  const std::vector<float> angles = Evenly(-20.0f, 20.0f, 400000);
  for (const char* name : {"sinf", "cosf", "sincosf.sin", "sincosf.cos", "tanf", "atanf"})
    ExpectWithinAnUlp(Function(name), angles);
  const std::vector<float> ratios = Evenly(-1.0f, 1.0f, 400000);
  for (const char* name : {"asinf", "acosf"}) ExpectWithinAnUlp(Function(name), ratios);
}

TEST(PortableLibm, TrigIsWithinAnUlpNextToMultiplesOfHalfPi) {
  // The arguments where the reduction cancels most: the floats on either side of k pi/2.
  std::vector<float> near;
  // A step of 3 visits k = 1, 4, 7, 10, which leave 1, 0, 3 and 2 modulo 4, so all four quadrants
  // occur, with zeros of the sine and of the cosine alike.
  for (int k = 1; k < 3000000; k += 3) {
    // The product is formed in double and rounded to float once. That float may lie on either side
    // of the true multiple, which is why both of its neighbours are tested too.
    const float x = static_cast<float>(k * 1.57079632679489661923);
    near.push_back(x);
    near.push_back(std::nextafter(x, kInf));
    near.push_back(std::nextafter(x, 0.0f));
  }
  for (const char* name : {"sinf", "cosf", "tanf"}) ExpectWithinAnUlp(Function(name), near);
}

TEST(PortableLibm, Atan2IsWithinAnUlpInEveryQuadrant) {
  // Starting at pattern 1 leaves out the zeros, whose signs the quadrant test covers. This gives
  // 714 patterns, 1428 values with both signs and about two million pairs.
  const std::vector<float> values = Patterns(0x00000001, 0x7F7FFFFF, 3000017);  // finite, both signs
  std::size_t checked = 0, inexact = 0;
  for (float y : values)
    for (float x : values) {
      const float want = static_cast<float>(atan2l(y, x));
      const float got = atan2f(y, x);
      ++checked;
      if (got != want) ++inexact;
      ASSERT_LE(Ulps(got, want), 1) << "atan2f(" << y << ", " << x << ") = " << got << ", want " << want;
    }
  EXPECT_LE(inexact, checked / 10000);
}

TEST(PortableLibm, DoubleSinAndCosAreWithinAnUlp) {
  std::vector<double> arguments;
  // 0x7FF0000000000000 is the pattern of infinity, so the loop covers the finite doubles from zero
  // upwards, with the negated value added for each.
  for (std::uint64_t b = 0; b < 0x7FF0000000000000u; b += 0x7FF0000000000000u / 200000) {
    arguments.push_back(std::bit_cast<double>(b));
    arguments.push_back(-arguments.back());
  }
  for (int i = 0; i <= 200000; ++i) arguments.push_back(-400.0 + 800.0 * i / 200000);  // degrees as radians, and more
  // As in the float test, the step reaches every quadrant: 1, 8, 15 and 22 leave 1, 0, 3 and 2
  // modulo 4.
  for (int k = 1; k < 1000000; k += 7) {
    const double x = k * 1.57079632679489661923;
    arguments.push_back(x);
    arguments.push_back(std::nextafter(x, 0.0));
  }
  for (double x : arguments) {
    double s = 0, c = 0;
    sincos(x, &s, &c);
    const double wantSin = static_cast<double>(sinl(x)), wantCos = static_cast<double>(cosl(x));
    ASSERT_LE(Ulps(sin(x), wantSin), 1) << "sin(" << x << ")";
    ASSERT_LE(Ulps(cos(x), wantCos), 1) << "cos(" << x << ")";
    ASSERT_LE(Ulps(s, wantSin), 1) << "sincos(" << x << ").sin";
    ASSERT_LE(Ulps(c, wantCos), 1) << "sincos(" << x << ").cos";
  }
  // The outputs start with the wrong values, so a sincos that failed to write them would not pass.
  double s = 1, c = 0;
  sincos(-0.0, &s, &c);
  EXPECT_TRUE(std::signbit(s) && s == 0 && c == 1);
  EXPECT_TRUE(std::signbit(sin(-0.0)));
  EXPECT_TRUE(std::isnan(sin(INFINITY)) && std::isnan(cos(-INFINITY)) && std::isnan(sin(NAN)));
}

TEST(PortableLibm, TheProgramAndItsSharedLibrariesBindToTheEngines) {
  // Bullet's shared libraries find these names through the program's global scope: the program
  // must export its own, or they would take the C library's.
  void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  // The test must stop on null: with glibc a null handle means RTLD_DEFAULT, and the lookups
  // through it would search the global scope instead.
  ASSERT_NE(libm, nullptr);
  const std::pair<const char*, void*> ours[] = {
      {"sinf", reinterpret_cast<void*>(&sinf)},       {"cosf", reinterpret_cast<void*>(&cosf)},
      {"sincosf", reinterpret_cast<void*>(&sincosf)}, {"tanf", reinterpret_cast<void*>(&tanf)},
      {"asinf", reinterpret_cast<void*>(&asinf)},     {"acosf", reinterpret_cast<void*>(&acosf)},
      {"atanf", reinterpret_cast<void*>(&atanf)},     {"atan2f", reinterpret_cast<void*>(&atan2f)},
      {"sin", reinterpret_cast<void*>(&sin)},         {"cos", reinterpret_cast<void*>(&cos)},
      {"sincos", reinterpret_cast<void*>(&sincos)},
  };
  for (const auto& [name, address] : ours) {
    // The global lookup takes the first definition in load order, the one a shared library would
    // bind to. It equals the address linked here only if the program exports its own symbol.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, name), address) << name << " is not the engine's in the global scope";
    EXPECT_NE(dlsym(libm, name), address) << name;  // the C library's is another function
  }
  dlclose(libm);
}

TEST(PortableLibm, DigestOfTheResultsIsTheOneEveryBuildComputes) {
  // The same value comes out of the browser's build (TrigDigest.TheBrowsersBuildComputesTheSameBits);
  // a change here changes every build's physics.
  EXPECT_EQ(engine::TrigDigest(), 0x81047F186D58D3F3u);
}

}  // namespace
