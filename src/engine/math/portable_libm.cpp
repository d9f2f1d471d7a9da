// The C library's trigonometric functions, defined here under their C names.
//
// The desktop's C library and the browser's round some of these results differently, and one
// different bit in a physics step makes two runs of the same level part. Defining the C names
// makes the linker take these for the whole program, the shared libraries it loads (Bullet)
// included, so every build computes the same bits. The float functions work in double and round
// once. This file is compiled with -ffp-contract=off and without fast-math, so every operation is
// rounded alone on every compiler; no math header is included, so no declaration here can differ
// from the C library's.

#include <cstdint>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// std::bit_cast, which not every C++ library this file is built with has.
template <class To, class From>
constexpr To BitCast(From from) {
  return __builtin_bit_cast(To, from);
}

// The bits of 2/pi after the binary point, most significant first (1280 of them).
constexpr u32 kTwoOverPiBits[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};
constexpr int kTwoOverPiWords = static_cast<int>(sizeof(kTwoOverPiBits) / sizeof(kTwoOverPiBits[0]));

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Lo = 0x1.1a62633145c07p-54;  // pi/2 - kPiOver2
constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
// pi/2 in four parts; the first three hold 33 bits each, so n * part is exact while |n| < 2^20.
constexpr double kPiOver2Part1 = 0x1.921fb544p+0;
constexpr double kPiOver2Part2 = 0x1.0b4611a6p-34;
constexpr double kPiOver2Part3 = 0x1.3198a2ep-69;
constexpr double kPiOver2Part4 = 0x1.b839a252049c1p-104;
constexpr double kPiOver2Rest = 0x1.0b4611a626331p-34;  // pi/2 - part1, rounded
// Below this the short reduction is exact enough; above it the bits of 2/pi are used.
constexpr double kShortReductionLimit = 0x1p20;
// Adding and subtracting this rounds a double below 2^51 to the nearest integer.
constexpr double kRoundingShift = 0x1.8p52;

// sin r = r (1 + z P(z)) and cos r = 1 + z Q(z), z = r^2, |r| <= pi/4: polynomials fitted to the
// Taylor series at Chebyshev nodes, within 2^-45 (sin) and 2^-41 (cos) of the functions.
constexpr double kSinCos[2][5] = {
    {-0x1.555555555516bp-3, 0x1.1111110fd3b3cp-7, -0x1.a019fd9ae7168p-13, 0x1.71d9a9b87993fp-19,
     -0x1.aa283bea75579p-26},
    {-0x1.fffffffffe694p-2, 0x1.555555514f0e0p-5, -0x1.6c16bae56f7d8p-10, 0x1.a0129877a1cfcp-16,
     -0x1.2474cb416294ep-22},
};
// The same series to a double's precision (Taylor's coefficients), for sin and cos of doubles.
constexpr double S1 = -0x1.5555555555555p-3, S2 = 0x1.1111111111111p-7, S3 = -0x1.a01a01a01a01ap-13,
                 S4 = 0x1.71de3a556c734p-19, S5 = -0x1.ae64567f544e4p-26, S6 = 0x1.6124613a86d09p-33,
                 S7 = -0x1.ae7f3e733b81fp-41, S8 = 0x1.952c77030ad4ap-49;
constexpr double C2 = 0x1.5555555555555p-5, C3 = -0x1.6c16c16c16c17p-10, C4 = 0x1.a01a01a01a01ap-16,
                 C5 = -0x1.27e4fb7789f5cp-22, C6 = 0x1.1eed8eff8d898p-29, C7 = -0x1.93974a8c07c9dp-37,
                 C8 = 0x1.ae7f3e733b81fp-45, C9 = -0x1.6827863b97d97p-53;
// asin x = x + x z P(z) for |x| <= 1/2, within 2^-46; atan u = u + u z Q(z) for
// |u| <= tan(pi/32), within 2^-52. Fitted like kSinCos.
constexpr double kAsin[] = {0x1.5555555554f03p-3,  0x1.33333335aa747p-4, 0x1.6db6d8e6788fdp-5, 0x1.f1c81c9082073p-6,
                            0x1.6e720fa69b84cp-6,  0x1.1dc32b508b9b8p-6, 0x1.b020d600143abp-7, 0x1.00dbbfe827566p-6,
                            -0x1.81d731697a6bfp-9, 0x1.c94a2c61acd61p-6};
constexpr double kAtan[] = {-0x1.5555555555472p-2, 0x1.999999975c4cdp-3, -0x1.249241ec42d69p-3, 0x1.c70c221291a15p-4,
                            -0x1.6cd335af98399p-4};
// atan is expanded around c = tan(k pi/16), k = 0..4; atan(c) beside each, and the bounds
// between neighbouring points, tan((2k + 1) pi/32).
constexpr double kAtanPoint[] = {0.0, 0x1.975f5e0553158p-3, 0x1.a827999fcef32p-2, 0x1.561b82ab7f990p-1, 1.0};
constexpr double kAtanOfPoint[] = {0.0, 0x1.921fb54442d18p-3, 0x1.921fb54442d18p-2, 0x1.2d97c7f3321d2p-1,
                                   0x1.921fb54442d18p-1};
constexpr double kAtanBound[] = {0x1.936bb8c5b2da2p-4, 0x1.36a08355c63dcp-2, 0x1.11ab7190834ebp-1,
                                 0x1.a43002ae4284fp-1};
constexpr double kThreePiOver4 = 0x1.2d97c7f3321d2p+1;

constexpr double kInfinity = BitCast<double>(u64{0x7FF0000000000000});
constexpr float kQuietNanF = BitCast<float>(u32{0x7FC00000});

double Abs(double v) { return __builtin_fabs(v); }
bool SignBit(double v) { return __builtin_signbit(v) != 0; }
bool IsFinite(double v) { return Abs(v) < kInfinity; }
double Sqrt(double v) { return __builtin_sqrt(v); }  // IEEE: correctly rounded on every target
double PowerOfTwo(int e) { return BitCast<double>(static_cast<u64>(e + 1023) << 52); }  // normal e only

// a + b = s + error, exactly.
double TwoSumError(double a, double b, double s) {
  double bb = s - a;
  return (a - (s - bb)) + (b - bb);
}

// a * b = p + error, exactly (Dekker's product, no fused multiply-add needed).
double TwoProductError(double a, double b, double p) {
  constexpr double kSplit = 0x1p27 + 1.0;
  double ca = kSplit * a, cb = kSplit * b;
  double aHi = ca - (ca - a), bHi = cb - (cb - b);
  double aLo = a - aHi, bLo = b - bHi;
  return ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
}

double RoundToInteger(double v) { return (v + kRoundingShift) - kRoundingShift; }  // |v| < 2^51

// x = quadrant * pi/2 + hi + lo (modulo 2 pi), |hi + lo| <= about pi/4.
struct Reduced {
  u32 quadrant;
  double hi;
  double lo;
};

// Cody and Waite's reduction for |x| < kShortReductionLimit: n * part1..3 are exact, and the
// subtractions that cancel are exact, so hi + lo keeps about 100 bits of the remainder.
Reduced ReduceShort(double x) {
  double n = RoundToInteger(x * kTwoOverPi);
  double s = x - n * kPiOver2Part1;
  double p2 = n * kPiOver2Part2, p3 = n * kPiOver2Part3;
  double s2 = s - p2;
  double e = TwoSumError(s, -p2, s2);
  double s3 = s2 - p3;
  e += TwoSumError(s2, -p3, s3) - n * kPiOver2Part4;
  double hi = s3 + e;
  return {static_cast<u32>(static_cast<std::int64_t>(n)) & 3u, hi, e - (hi - s3)};
}

// 32 bits of a big-endian bit string starting at bit `first` (0 = the first); bits outside are 0.
u32 Window32(const u32* words, int count, int first) {
  auto word = [&](int i) -> u64 { return i >= 0 && i < count ? words[i] : 0u; };
  int index = first >= 0 ? first / 32 : -((31 - first) / 32);
  int offset = first - index * 32;
  u64 pair = (word(index) << 32) | word(index + 1);
  return static_cast<u32>((pair << offset) >> 32);
}

u64 Window64(const u32* words, int count, int first) {
  return (u64{Window32(words, count, first)} << 32) | Window32(words, count, first + 32);
}

// Payne and Hanek's reduction for large finite ax > 0: ax = m 2^e with an integer m, so
// ax * 2/pi mod 4 needs only the bits of 2/pi from weight 2^(1-e) on; 224 of them leave the
// remainder exact to far more bits than a double holds, however close ax is to a multiple of pi/2.
Reduced ReduceLong(double ax) {
  constexpr int kDigits = 7;  // 32-bit digits of the window of 2/pi and of the product
  u64 bits = BitCast<u64>(ax);
  int e = static_cast<int>(bits >> 52) - 1075;
  u64 m = (bits & ((u64{1} << 52) - 1)) | (u64{1} << 52);
  // The window: its first two bits are the integer part of 2^e * 2/pi modulo 4.
  u32 window[kDigits];
  for (int i = 0; i < kDigits; ++i) window[i] = Window32(kTwoOverPiBits, kTwoOverPiWords, e - 2 + 32 * i);
  // product = m * window modulo 2^224, digits least significant first.
  u32 product[kDigits] = {};
  const u32 mDigits[2] = {static_cast<u32>(m), static_cast<u32>(m >> 32)};
  for (int shift = 0; shift < 2; ++shift) {
    u64 carry = 0;
    for (int i = 0; i + shift < kDigits; ++i) {
      u64 t = u64{mDigits[shift]} * window[kDigits - 1 - i] + product[i + shift] + carry;
      product[i + shift] = static_cast<u32>(t);
      carry = t >> 32;
    }
  }
  u32 quadrant = product[kDigits - 1] >> 30;
  // The fraction of a quarter turn, big-endian; from one half on it is taken as fraction - 1.
  u32 fraction[kDigits];
  for (int i = 0; i < kDigits; ++i) {
    u32 high = product[kDigits - 1 - i] << 2;
    u32 low = i + 1 < kDigits ? product[kDigits - 2 - i] >> 30 : 0u;
    fraction[i] = high | low;
  }
  bool negative = (fraction[0] >> 31) != 0;
  if (negative) {
    quadrant += 1;
    u64 carry = 1;
    for (int i = kDigits - 1; i >= 0; --i) {
      u64 t = u64{static_cast<u32>(~fraction[i])} + carry;
      fraction[i] = static_cast<u32>(t);
      carry = t >> 32;
    }
  }
  int leading = 0;
  while (leading < 32 * kDigits && Window32(fraction, kDigits, leading) == 0) leading += 32;
  if (leading >= 32 * kDigits) return {quadrant & 3u, 0.0, 0.0};
  while ((Window32(fraction, kDigits, leading) >> 31) == 0) ++leading;
  u64 high = Window64(fraction, kDigits, leading), low = Window64(fraction, kDigits, leading + 64);
  double scale = PowerOfTwo(-64 - leading);
  double turnsHi = static_cast<double>(high & ~u64{0x7FF}) * scale;  // 53 bits: exact
  double turnsLo = (static_cast<double>(high & 0x7FF) + static_cast<double>(low) * 0x1p-64) * scale;
  double p = turnsHi * kPiOver2;
  double tail = TwoProductError(turnsHi, kPiOver2, p) + (turnsHi * kPiOver2Lo + turnsLo * kPiOver2);
  double hi = p + tail;
  double lo = tail - (hi - p);
  if (negative) return {quadrant & 3u, -hi, -lo};
  return {quadrant & 3u, hi, lo};
}

Reduced Reduce(double x) {
  if (Abs(x) < kShortReductionLimit) return ReduceShort(x);
  Reduced r = ReduceLong(Abs(x));
  if (SignBit(x)) return {(4u - r.quadrant) & 3u, -r.hi, -r.lo};
  return r;
}

// The float functions need the remainder to about 30 bits past a float's; one double does, and
// pi/2 in two parts: the remainder of a float below 2^20 is never below 2^-28.
struct ReducedF {
  u32 quadrant;
  double r;
};

// Infinities and NaNs give a NaN remainder, so the functions return NaN for them.
ReducedF ReduceF(double x) {
  if (Abs(x) < kShortReductionLimit) {
    double n = RoundToInteger(x * kTwoOverPi);
    double r = (x - n * kPiOver2Part1) - n * kPiOver2Rest;  // n = 0 leaves x as it is, -0 included
    return {static_cast<u32>(static_cast<std::int64_t>(n)) & 3u, r};
  }
  if (!IsFinite(x)) return {0u, x - x};
  Reduced r = Reduce(x);
  return {r.quadrant, r.hi + r.lo};
}

// Polynomials by Estrin's scheme: shorter chains of dependent operations than Horner's.
// a (1 + z P(z)): sin r with a = r and the sine's coefficients (a zero keeps its sign), cos r
// with a = 1 and the cosine's.
double SinCosKernel(const double* c, double a, double r) {
  double z = r * r, z2 = z * z;
  double p = (c[0] + z * c[1]) + z2 * ((c[2] + z * c[3]) + z2 * c[4]);
  return a * (1.0 + z * p);
}

double SinF(double r) { return SinCosKernel(kSinCos[0], r, r); }
double CosF(double r) { return SinCosKernel(kSinCos[1], 1.0, r); }

constexpr double kSign[] = {1.0, -1.0};

// sin(quadrant pi/2 + r): sin r or cos r by the quadrant, one polynomial, no branch.
double SinOfQuadrantF(u32 quadrant, double r) {
  const u32 odd = quadrant & 1u;
  const double a[] = {r, 1.0};
  return SinCosKernel(kSinCos[odd], a[odd], r) * kSign[(quadrant >> 1) & 1u];
}

// sin and cos of hi + lo, |hi| <= about pi/4, |lo| tiny beside hi, to within an ulp of a double.
double SinD(double hi, double lo) {
  double z = hi * hi;
  double p = S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * (S6 + z * (S7 + z * S8))))));
  return hi + (hi * z * p + lo * (1.0 - 0.5 * z));
}

double CosD(double hi, double lo) {
  double z = hi * hi;
  double half = 0.5 * z;
  double w = 1.0 - half;  // the rounding of w is recovered below: 1 - w is exact
  double q = C2 + z * (C3 + z * (C4 + z * (C5 + z * (C6 + z * (C7 + z * (C8 + z * C9))))));
  return w + (((1.0 - w) - half) + (z * z * q - hi * lo));
}

// asin x for |x| <= 1/2.
double AsinSmall(double x) {
  const double* c = kAsin;
  double z = x * x, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
  double p = (((c[0] + z * c[1]) + z2 * (c[2] + z * c[3])) + z4 * ((c[4] + z * c[5]) + z2 * (c[6] + z * c[7]))) +
             z8 * (c[8] + z * c[9]);
  return x + x * z * p;
}

// asin a for 0 <= a <= 1: beyond 1/2 through asin a = pi/2 - 2 asin sqrt((1 - a) / 2).
double AsinNonNegative(double a) {
  if (a <= 0.5) return AsinSmall(a);
  return (kPiOver2 - 2.0 * AsinSmall(Sqrt((1.0 - a) * 0.5))) + kPiOver2Lo;  // 1 - a is exact
}

// atan t for finite t >= 0, to about 2^-50 relative: enough for a float result. Above 1 it is
// pi/2 - atan(1/t); either way atan(c) + atan(u) with u = (t - c) / (1 + t c) from the point c
// nearest, one division in all.
double AtanNonNegative(double t) {
  const bool inverted = t > 1.0;
  int k = 0;
  for (double bound : kAtanBound) k += inverted ? t * bound < 1.0 : t > bound;
  const double c = kAtanPoint[k];
  const double u = inverted ? (1.0 - t * c) / (t + c) : (t - c) / (1.0 + t * c);
  const double* q = kAtan;
  const double z = u * u, z2 = z * z;
  const double p = ((q[0] + z * q[1]) + z2 * (q[2] + z * q[3])) + z2 * z2 * q[4];
  const double a = kAtanOfPoint[k] + (u + u * z * p);
  return inverted ? (kPiOver2 - a) + kPiOver2Lo : a;
}

// sin and cos of quadrant pi/2 + r from sin r and cos r, picked without a branch.
double SinOfQuadrant(u32 quadrant, double sinR, double cosR) {
  const double pick[] = {sinR, cosR};
  return pick[quadrant & 1u] * kSign[(quadrant >> 1) & 1u];
}

double CosOfQuadrant(u32 quadrant, double sinR, double cosR) { return SinOfQuadrant(quadrant + 1u, sinR, cosR); }

}  // namespace

extern "C" {

float sinf(float x) {
  double d = x;
  if (Abs(d) <= kPiOver4) return static_cast<float>(SinF(d));
  ReducedF red = ReduceF(d);
  return static_cast<float>(SinOfQuadrantF(red.quadrant, red.r));
}

float cosf(float x) {
  double d = x;
  if (Abs(d) <= kPiOver4) return static_cast<float>(CosF(d));
  ReducedF red = ReduceF(d);
  return static_cast<float>(SinOfQuadrantF(red.quadrant + 1u, red.r));
}

void sincosf(float x, float* s, float* c) {
  ReducedF red = ReduceF(x);
  double sinR = SinF(red.r), cosR = CosF(red.r);
  *s = static_cast<float>(SinOfQuadrant(red.quadrant, sinR, cosR));
  *c = static_cast<float>(CosOfQuadrant(red.quadrant, sinR, cosR));
}

float tanf(float x) {
  ReducedF red = ReduceF(x);
  double sinR = SinF(red.r), cosR = CosF(red.r);
  return static_cast<float>((red.quadrant & 1u) == 0 ? sinR / cosR : -cosR / sinR);
}

float asinf(float x) {
  double d = x, a = Abs(d);
  if (!(a <= 1.0)) return a > 1.0 ? kQuietNanF : x + x;
  double r = AsinNonNegative(a);
  return static_cast<float>(SignBit(d) ? -r : r);
}

float acosf(float x) {
  double d = x;
  if (!(Abs(d) <= 1.0)) return Abs(d) > 1.0 ? kQuietNanF : x + x;
  if (d >= 0.0)
    return static_cast<float>(d <= 0.5 ? (kPiOver2 - AsinSmall(d)) + kPiOver2Lo
                                       : 2.0 * AsinSmall(Sqrt((1.0 - d) * 0.5)));
  return static_cast<float>(d >= -0.5 ? (kPiOver2 - AsinSmall(d)) + kPiOver2Lo
                                      : (kPi - 2.0 * AsinSmall(Sqrt((1.0 + d) * 0.5))) + 2.0 * kPiOver2Lo);
}

float atanf(float x) {
  double d = x;
  if (d != d) return x + x;
  double r = IsFinite(d) ? AtanNonNegative(Abs(d)) : kPiOver2;
  return static_cast<float>(SignBit(d) ? -r : r);
}

float atan2f(float y, float x) {
  if (x != x || y != y) return x + y;
  double ay = Abs(y), ax = Abs(x);
  bool xNegative = SignBit(x);
  double a;
  if (ay == 0.0)
    a = xNegative ? kPi : 0.0;
  else if (ax == 0.0)
    a = kPiOver2;
  else if (!IsFinite(ax))
    a = !IsFinite(ay) ? (xNegative ? kThreePiOver4 : kPiOver4) : (xNegative ? kPi : 0.0);
  else if (!IsFinite(ay))
    a = kPiOver2;
  else {
    a = AtanNonNegative(ay / ax);  // floats' quotient never overflows nor underflows a double
    if (xNegative) a = (kPi - a) + 2.0 * kPiOver2Lo;
  }
  float r = static_cast<float>(a);
  return SignBit(y) ? -r : r;
}

double sin(double x) {
  if (Abs(x) <= kPiOver4) return x == 0.0 ? x : SinD(x, 0.0);
  if (!IsFinite(x)) return x - x;
  Reduced red = Reduce(x);
  return SinOfQuadrant(red.quadrant, SinD(red.hi, red.lo), CosD(red.hi, red.lo));
}

double cos(double x) {
  if (Abs(x) <= kPiOver4) return CosD(x, 0.0);
  if (!IsFinite(x)) return x - x;
  Reduced red = Reduce(x);
  return CosOfQuadrant(red.quadrant, SinD(red.hi, red.lo), CosD(red.hi, red.lo));
}

void sincos(double x, double* s, double* c) {
  if (!IsFinite(x)) {
    *s = *c = x - x;
    return;
  }
  Reduced red = Abs(x) <= kPiOver4 ? Reduced{0u, x, 0.0} : Reduce(x);
  double sinR = SinD(red.hi, red.lo), cosR = CosD(red.hi, red.lo);
  *s = x == 0.0 ? x : SinOfQuadrant(red.quadrant, sinR, cosR);
  *c = CosOfQuadrant(red.quadrant, sinR, cosR);
}

}  // extern "C"
