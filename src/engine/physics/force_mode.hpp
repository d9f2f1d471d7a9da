#pragma once

#include <cstdint>

namespace engine {

// How Rigidbody::AddForce interprets its vector.
enum class ForceMode : uint8_t {
  Force,           // newtons, acts for one physics step (mass-dependent)
  Acceleration,    // units/s², acts for one physics step (mass-independent)
  Impulse,         // newton-seconds, at once (mass-dependent)
  VelocityChange,  // units/s, at once (mass-independent)
};

}  // namespace engine
