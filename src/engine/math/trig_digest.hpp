#pragma once

#include <cstdint>

namespace engine {

// A fingerprint (64-bit FNV-1a) of the bits that sinf, cosf, sincosf, tanf, asinf, acosf, atanf,
// atan2f, sin, cos and sincos return over a fixed sweep of arguments, huge ones, zeros, infinities
// and NaNs included (every NaN counts as one pattern). Two builds with the same fingerprint compute
// these functions alike.
std::uint64_t TrigDigest();

}  // namespace engine
