// The web build's floating-point to_chars/from_chars must write and read exactly what the native
// C++ library does, since reports and stored files are compared between the two.
#include "web/compat/float_chars.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives the expected text: the shortest digits that read back to the same value, in fixed or
// scientific form, whichever is shorter. to_chars writes no terminating zero, so the string is cut
// at result.ptr.
template <class T>
std::string Native(T value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {buffer, result.ptr};
}

// The same for the function under test. 64 characters are ample for a shortest form, so an error
// code here is itself a failure.
template <class T>
std::string Shim(T value) {
  char buffer[64];
  auto result = web_compat::FloatToChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(result.ec, std::errc());
  return {buffer, result.ptr};
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// Covers signed zeros, infinities and the edges of the range: 5e-324 is the smallest subnormal,
// 2.2250738585072014e-308 the smallest normal and 1.7976931348623157e308 the largest finite
// double. Others sit where the notation changes: 0.001 stays fixed, while 0.0001 becomes 1e-04,
// which is one character shorter. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
// is stored as 9007199254740992.
const std::vector<double> DoubleCases = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.0,
                                         0.1,
                                         0.2,
                                         0.3,
                                         1.0 / 3.0,
                                         2.0 / 3.0,
                                         100.0,
                                         1e15,
                                         1e16,
                                         1e17,
                                         1e21,
                                         1e22,
                                         1e23,
                                         5e-324,
                                         2.2250738585072014e-308,
                                         1.7976931348623157e308,
                                         123456789012345680.0,
                                         1.2345678901234567e20,
                                         0.001,
                                         0.0001,
                                         1e-5,
                                         123.456,
                                         9007199254740993.0,
                                         4.35,
                                         0.3 * 3,
                                         1e100,
                                         1e-100,
                                         5e-5,
                                         12345e-9,
                                         1.5e300,
                                         Inf,
                                         -Inf,
                                         std::ldexp(1.0, 60),
                                         std::ldexp(1.0, -60),
                                         std::ldexp(1.0, 1000),
                                         std::ldexp(1.0, -1000),
                                         299792458.0,
                                         1.0e-7,
                                         123456.0,
                                         1234567.0,
                                         12345678901234567890.0};

// The same kinds of edge for float: 1e-45 is the smallest subnormal, 1.17549435e-38 the smallest
// normal and 3.4028235e38 the largest finite value. 16777217 is 2^24 + 1 and is stored as
// 16777216.
const std::vector<float> FloatCases = {0.0f,
                                       -0.0f,
                                       1.0f,
                                       0.1f,
                                       0.2f,
                                       0.3f,
                                       1.0f / 3.0f,
                                       16.666666f,
                                       1e10f,
                                       1e-10f,
                                       3.4028235e38f,
                                       1.17549435e-38f,
                                       1e-45f,
                                       7.038531e-26f,
                                       123456.79f,
                                       1e7f,
                                       1e8f,
                                       16777217.0f,
                                       0.016666668f,
                                       0.5f,
                                       2.5f,
                                       1e-5f,
                                       100000.0f,
                                       std::ldexp(1.0f, 30),
                                       std::ldexp(1.0f, -30),
                                       std::ldexp(1.0f, 127),
                                       std::ldexp(1.0f, -126),
                                       1.5f,
                                       -4.25f};

// Comparing texts also tells -0 from 0, which a numeric comparison would not. The message uses
// Native because a stream prints only six significant digits by default.
TEST(FloatToChars, WritesWhatTheNativeLibraryWritesForChosenDoubles) {
  for (double value : DoubleCases) EXPECT_EQ(Shim(value), Native(value)) << "for " << Native(value);
}

// The values must stay float up to the call. 0.1f is written as 0.1, but widened to double it
// would come out as 0.10000000149011612.
TEST(FloatToChars, WritesWhatTheNativeLibraryWritesForChosenFloats) {
  for (float value : FloatCases) EXPECT_EQ(Shim(value), Native(value)) << "for " << Native(value);
}

TEST(FloatToChars, WritesWhatTheNativeLibraryWritesForPowersOfTwo) {
  // Next to a power of two the gaps between neighbours differ above and below.
  for (int e = -1074; e <= 1023; ++e) EXPECT_EQ(Shim(std::ldexp(1.0, e)), Native(std::ldexp(1.0, e))) << e;
  // The ranges cover every power of two each type can hold, subnormals included: these begin below
  // 2^-1022 for double and below 2^-126 for float.
  for (int e = -149; e <= 127; ++e) EXPECT_EQ(Shim(std::ldexp(1.0f, e)), Native(std::ldexp(1.0f, e))) << e;
}

TEST(FloatToChars, WritesWhatTheNativeLibraryWritesForRandomBitPatterns) {
  // The fixed seed gives the same sequence on each run, so a mismatch can be reproduced.
  std::mt19937_64 random(15);
  int mismatches = 0;
  // Stops early so that a broken writer does not flood the log. One pass can add two mismatches,
  // so at most 11 are reported.
  for (int i = 0; i < 20000 && mismatches < 10; ++i) {
    // Random bits spread the values over all exponents, where random decimals would cluster around
    // a few sizes. Infinities can come up too.
    const double d = std::bit_cast<double>(random());
    const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // NaN patterns are skipped here and have their own test below.
    if (!std::isnan(d) && Shim(d) != Native(d)) {
      ++mismatches;
      ADD_FAILURE() << Shim(d) << " written for " << Native(d);
    }
    if (!std::isnan(f) && Shim(f) != Native(f)) {
      ++mismatches;
      ADD_FAILURE() << Shim(f) << " written for " << Native(f);
    }
  }
}

TEST(FloatToChars, WritesWhatTheNativeLibraryWritesForShortDecimals) {
  // Values as game data holds them: a few digits at various scales.
  for (int mantissa : {1, 7, 15, 25, 333, 1234, 98765})
    for (int exponent = -12; exponent <= 12; ++exponent) {
      // The product need not be the double nearest to the decimal: 7 times 0.1 gives
      // 0.7000000000000001. The expected text therefore comes from the native library and not from
      // the mantissa and exponent.
      const double d = mantissa * std::pow(10.0, exponent);
      EXPECT_EQ(Shim(d), Native(d));
      EXPECT_EQ(Shim(static_cast<float>(d)), Native(static_cast<float>(d)));
    }
}

TEST(FloatToChars, RefusesABufferTooSmall) {
  char buffer[4];
  // The shortest form, 0.125, needs five characters and the buffer has four. As with
  // std::to_chars, the result must then point to the end of the buffer; what the buffer holds is
  // not checked.
  auto result = web_compat::FloatToChars(buffer, buffer + sizeof buffer, 0.125);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(FloatToChars, WritesNotANumber) {
  EXPECT_EQ(Shim(std::numeric_limits<double>::quiet_NaN()), Native(std::numeric_limits<double>::quiet_NaN()));
  // The minus flips the sign bit of the NaN, so the native library also decides whether a sign is
  // written.
  EXPECT_EQ(Shim(-std::numeric_limits<float>::quiet_NaN()), Native(-std::numeric_limits<float>::quiet_NaN()));
}

// What one parse gave: its error code, how many characters it consumed, and the value afterwards,
// so that two readers can be compared field by field.
template <class T>
struct Read {
  std::errc ec;
  std::ptrdiff_t length;
  T value;
};

template <class T>
Read<T> NativeRead(const std::string& text) {
  // from_chars leaves the value alone when nothing matches. Starting from -7, which no text in
  // ReadCases spells, shows whether a reader wrote something on failure; starting from 0 would
  // hide a stored zero.
  T value = T(-7);
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return {result.ec, result.ptr - text.data(), value};
}

template <class T>
Read<T> ShimRead(const std::string& text) {
  // Must be the same starting value as in NativeRead, or each text that fails to parse would be
  // reported as a difference.
  T value = T(-7);
  auto result = web_compat::FloatFromChars(text.data(), text.data() + text.size(), value);
  return {result.ec, result.ptr - text.data(), value};
}

// The unsigned integer as wide as T, because std::bit_cast needs both types to have the same size.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

template <class T>
void ExpectSameRead(const std::string& text) {
  const Read<T> native = NativeRead<T>(text);
  const Read<T> shim = ShimRead<T>(text);
  EXPECT_EQ(shim.ec, native.ec) << '"' << text << '"';
  EXPECT_EQ(shim.length, native.length) << '"' << text << '"';
  // NaN is only checked for being NaN; its sign and payload bits are not compared.
  if (std::isnan(native.value))
    EXPECT_TRUE(std::isnan(shim.value)) << '"' << text << '"';
  else
    EXPECT_EQ(std::bit_cast<Bits<T>>(shim.value), std::bit_cast<Bits<T>>(native.value)) << '"' << text << '"';
}

// Many entries check where reading stops: "1e+" has no exponent digits, so only "1" is taken,
// "1.2.3" ends after "1.2", and "0x1p3" gives 0 after one character. "+1" and " 1" must fail,
// since from_chars accepts neither a plus sign nor leading space. Others lie at the range limits:
// "3.5e38" fits a double but not a float, and "4e-46" is less than half the smallest float.
const std::vector<std::string> ReadCases = {"0",
                                            "-0",
                                            "1",
                                            "1.5",
                                            ".5",
                                            "5.",
                                            "-.5",
                                            "0.1",
                                            "3.4028235e38",
                                            "3.5e38",
                                            "1e400",
                                            "-1e400",
                                            "1e-400",
                                            "1e-45",
                                            "4e-46",
                                            "1e-320",
                                            "2.5E+3",
                                            "2.5e-3",
                                            "1e",
                                            "1e+",
                                            "1e-x",
                                            "1.2.3",
                                            "",
                                            "-",
                                            ".",
                                            "-.",
                                            "e5",
                                            "+1",
                                            " 1",
                                            "1 ",
                                            "inf",
                                            "-INF",
                                            "Infinity",
                                            "infinit",
                                            "nan",
                                            "-NaN",
                                            "nan(123)",
                                            "nan(",
                                            "nan()",
                                            "0x1p3",
                                            "007",
                                            "1.5x",
                                            "123456789012345678901234567890",
                                            "0.000000000000000000000000000001",
                                            "16.666666",
                                            "abc",
                                            "--1"};

TEST(FloatFromChars, ReadsWhatTheNativeLibraryReadsAsDouble) {
  for (const std::string& text : ReadCases) ExpectSameRead<double>(text);
}

// Run separately because the limits differ: "1e-320" is a subnormal double but too small for a
// float. Reading a double first and narrowing it could also round twice.
TEST(FloatFromChars, ReadsWhatTheNativeLibraryReadsAsFloat) {
  for (const std::string& text : ReadCases) ExpectSameRead<float>(text);
}

TEST(FloatFromChars, ReadsBackWhatItWrites) {
  std::mt19937_64 random(16);
  for (int i = 0; i < 5000; ++i) {
    const double d = std::bit_cast<double>(random());
    // Infinities and NaN are left out; a NaN would not compare equal even to itself.
    if (!std::isfinite(d)) continue;
    const std::string text = Shim(d);
    // The error code needs no check of its own: a failed read leaves -7 in the value, which then
    // differs from d.
    EXPECT_EQ(ShimRead<double>(text).value, d) << text;
  }
}

}  // namespace
