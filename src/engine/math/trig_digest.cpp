/*
 * Hashes the exact bits that the C library's trigonometric functions return, so that builds can be
 * compared by one number. TrigDigest feeds pairs of special values first and then sweeps ordinary
 * and extreme arguments, all into a single running hash. The hash depends on the order of the
 * calls, so adding, dropping or reordering one changes the result even where the functions agree.
 */
#include "engine/math/trig_digest.hpp"

#include <cmath>

namespace engine {
namespace {

// std::bit_cast, which not every C++ library this file is built with has.
template <class To, class From>
constexpr To BitCast(From from) {
  return __builtin_bit_cast(To, from);
}

class Fnv {
 public:
  // Only NaNs are merged; 0.0 and -0.0 have different bits and so count as different results.
  void Add(float v) { AddBits(std::isnan(v) ? 0x7FC00000u : BitCast<std::uint32_t>(v), 4); }
  void Add(double v) { AddBits(std::isnan(v) ? 0x7FF8000000000000u : BitCast<std::uint64_t>(v), 8); }
  std::uint64_t value() const { return _hash; }

 private:
  void AddBits(std::uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      // Bytes are taken by shifting, lowest first, so the machine's byte order does not matter.
      _hash ^= (bits >> (8 * i)) & 0xFFu;
      _hash *= 0x100000001B3u;
    }
  }
  std::uint64_t _hash = 0xCBF29CE484222325u;
};

constexpr int kSweep = 4096;

// Every float exponent, both signs, NaNs and infinities: bit patterns a fixed odd stride apart.
float AnyFloat(int i) { return BitCast<float>(static_cast<std::uint32_t>(i) * 0x9E3779B9u); }
double AnyDouble(int i) { return BitCast<double>(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15u); }
// Evenly over [lo, hi].
float Between(int i, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(i) / kSweep; }

void AddFloatFunctions(Fnv& fnv, float x, float y) {
  fnv.Add(::sinf(x));
  fnv.Add(::cosf(x));
  float s = 0, c = 0;
  ::sincosf(x, &s, &c);
  fnv.Add(s);
  fnv.Add(c);
  fnv.Add(::tanf(x));
  fnv.Add(::asinf(x));
  fnv.Add(::acosf(x));
  fnv.Add(::atanf(x));
  fnv.Add(::atan2f(y, x));
}

void AddDoubleFunctions(Fnv& fnv, double x) {
  fnv.Add(::sin(x));
  fnv.Add(::cos(x));
  double s = 0, c = 0;
  ::sincos(x, &s, &c);
  fnv.Add(s);
  fnv.Add(c);
}

}  // namespace

std::uint64_t TrigDigest() {
  Fnv fnv;
  constexpr float kSpecial[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 1.0f, -1.0f, 1e-45f, 3.4028235e38f};
  for (float x : kSpecial)
    for (float y : kSpecial) AddFloatFunctions(fnv, x, y);
  for (int i = 0; i <= kSweep; ++i) {
    // The second argument runs against the first: i = 0 gives x = -1, y = 3, and i = 4096 gives x
    // = 1, y = -2.
    AddFloatFunctions(fnv, Between(i, -1.0f, 1.0f), Between(kSweep - i, -2.0f, 3.0f));
    AddFloatFunctions(fnv, Between(i, -40.0f, 40.0f), Between(i, -1.0f, 1.0f));
    AddFloatFunctions(fnv, AnyFloat(i), AnyFloat(i + kSweep));
    AddDoubleFunctions(fnv, static_cast<double>(Between(i, -7000.0f, 7000.0f)) * 1.0000001);
    AddDoubleFunctions(fnv, AnyDouble(i));
  }
  return fnv.value();
}

}  // namespace engine
