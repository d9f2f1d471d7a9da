#include "engine/math/portable_math.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

namespace engine::portable {

namespace {

constexpr double Pi = 0x1.921fb54442d18p+1;
constexpr double HalfPi = 0x1.921fb54442d18p+0;
constexpr double QuarterPi = 0x1.921fb54442d18p-1;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
// π/2 in three parts, the first two of 33 bits: n times each is exact for |n| below 2^20.
constexpr double HalfPi1 = 0x1.921fb544p+0;
constexpr double HalfPi2 = 0x1.0b4611a6p-34;
constexpr double HalfPi3 = 0x1.3198a2e037073p-69;

// Taylor coefficients at 0 from r^3 on for sin and from r^2 on for cos: ±1/n!, to r^17 and
// r^18 (the next terms are below 1e-19 for |r| <= π/4).
constexpr double SinCoefficients[] = {-1.0 / 6,        1.0 / 120,        -1.0 / 5040,          1.0 / 362880,
                                      -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
constexpr double CosCoefficients[] = {-1.0 / 2,
                                      1.0 / 24,
                                      -1.0 / 720,
                                      1.0 / 40320,
                                      -1.0 / 3628800,
                                      1.0 / 479001600,
                                      -1.0 / 87178291200,
                                      1.0 / 20922789888000,
                                      -1.0 / 6402373705728000};

// c[0] + c[1] z + c[2] z^2 + ..., in Horner form.
template <size_t N>
double Polynomial(const double (&c)[N], double z) {
  double sum = 0;
  for (size_t i = N; i-- > 0;) sum = c[i] + z * sum;
  return sum;
}

double SinNear0(double r) { return r + r * (r * r) * Polynomial(SinCoefficients, r * r); }
double CosNear0(double r) { return 1.0 + (r * r) * Polynomial(CosCoefficients, r * r); }

// x = n π/2 + r with |r| <= π/4 (a little more for very large x, where n is no longer exact):
// sin x and cos x from n mod 4 and the series at r.
void SinCosReduced(double x, double& s, double& c) {
  const double n = std::floor(x * TwoOverPi + 0.5);
  const double r = ((x - n * HalfPi1) - n * HalfPi2) - n * HalfPi3;
  const double sr = SinNear0(r);
  const double cr = CosNear0(r);
  switch (static_cast<int>(std::fmod(n, 4.0) + 4.0) % 4) {
    case 0:
      s = sr, c = cr;
      break;
    case 1:
      s = cr, c = -sr;
      break;
    case 2:
      s = -sr, c = -cr;
      break;
    default:
      s = -cr, c = sr;
      break;
  }
}

// atan of 0 <= t <= tan(π/8) by its series (to t^41: the next term is below 1e-17 · t).
double AtanSeries(double t) {
  const double z = t * t;
  double sum = 0;
  for (int k = 41; k >= 3; k -= 2) sum = z * ((k % 4 == 1 ? 1.0 : -1.0) / k + sum);
  return t + t * sum;
}

// atan of a >= 0 (infinity included) in double.
double AtanNonNegative(double a) {
  if (a == std::numeric_limits<double>::infinity()) return HalfPi;
  const bool inverted = a > 1;
  double t = inverted ? 1 / a : a;
  double base = 0;
  if (t > 0x1.a827999fcef32p-2) {  // tan(π/8)
    t = (t - 1) / (t + 1);         // atan t = π/4 + atan((t - 1) / (t + 1)), now within ±tan(π/8)
    base = QuarterPi;
  }
  const double angle = base + (t < 0 ? -AtanSeries(-t) : AtanSeries(t));
  return inverted ? HalfPi - angle : angle;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return x - x;  // NaN, as the C library gives
  if (x == 0) return x;                 // keeps the sign of zero
  double s, c;
  SinCosReduced(x, s, c);
  return static_cast<float>(s);
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  double s, c;
  SinCosReduced(x, s, c);
  return static_cast<float>(c);
}

void SinCos(float x, float& sin, float& cos) {
  sin = Sin(x);
  cos = Cos(x);
}

float Tan(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;
  double s, c;
  SinCosReduced(x, s, c);
  return static_cast<float>(s / c);
}

float Atan(float x) {
  if (std::isnan(x)) return x;
  if (x == 0) return x;
  const double a = AtanNonNegative(std::fabs(static_cast<double>(x)));
  return static_cast<float>(x < 0 ? -a : a);
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool left = std::signbit(x);
  double angle;
  if (y == 0) {
    angle = left ? Pi : 0;
  } else if (x == 0) {
    angle = HalfPi;
  } else if (std::isinf(x)) {
    angle = std::isinf(y) ? (left ? 3 * QuarterPi : QuarterPi) : (left ? Pi : 0);
  } else {
    const double a = AtanNonNegative(std::fabs(static_cast<double>(y) / static_cast<double>(x)));
    angle = left ? Pi - a : a;
  }
  return static_cast<float>(std::signbit(y) ? -angle : angle);
}

float Asin(float x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0) return x;
  const double d = x;
  const double across = std::sqrt((1 - d) * (1 + d));
  const double a = across == 0 ? HalfPi : AtanNonNegative(std::fabs(d) / across);
  return static_cast<float>(d < 0 ? -a : a);
}

float Acos(float x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  const double across = std::sqrt((1 - d) * (1 + d));
  if (d == 0) return static_cast<float>(HalfPi);
  const double a = AtanNonNegative(across / std::fabs(d));
  return static_cast<float>(d < 0 ? Pi - a : a);
}

}  // namespace engine::portable
