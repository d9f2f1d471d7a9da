/*
 * Draws numbers and points from one shared Mersenne Twister, seeded from random_device until
 * InitState fixes the sequence. Callers share its position, so a replay must make the same calls
 * in the same order.
 */
#include "engine/core/random.hpp"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

// Uniform in [0, 1) from 24 random bits; the distribution classes differ between
// standard libraries, so we do the arithmetic ourselves for reproducible replays.
float Unit() { return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f); }
}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits because the span can exceed int. Range(-2, 3) has span 5, so remainders 0
  // to 4 give -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t r = (static_cast<uint64_t>(Generator()()) << 32) | Generator()();
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = static_cast<float>(Generator()()) * (1.0f / 4294967295.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

// Redraws until a point of the surrounding cube falls inside the sphere, which keeps the points
// uniform; the number of draws varies.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Unit() * 2 - 1, Unit() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace engine
