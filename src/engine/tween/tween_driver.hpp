#pragma once

namespace engine {

// What a tween does to its value. The manager handles time, delay, ease and loops and calls
// the driver with the eased progress; the driver reads its start value once and writes values.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  // Called once, when the tween first starts (after its delay): read the start value.
  virtual void Start() = 0;
  // Writes the value at eased progress `t` (0 = start, 1 = end; eases may overshoot).
  // `cycles` is the number of whole increments to add for incremental loops (0 otherwise).
  virtual void Apply(float t, int cycles) = 0;
};

}  // namespace engine
