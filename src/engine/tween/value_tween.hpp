#pragma once

#include <functional>
#include <utility>

#include "engine/math/color.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween_driver.hpp"

namespace engine {

// Interpolation and loop increments of the value types a tween can drive through a getter and
// a setter. Interpolation is unclamped, so back and elastic eases overshoot.
template <class T>
struct TweenValue {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Increment(const T& start, const T& end, int cycles) {
    return start + (end - start) * static_cast<float>(cycles);
  }
};

template <>
struct TweenValue<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Increment(const Quaternion& start, const Quaternion& end, int cycles);
};

// Drives a value from what `getter` reads at the start to `end`, writing through `setter`.
template <class T>
class ValueTweenDriver final : public TweenDriver {
 public:
  ValueTweenDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
      : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

  void Start() override {
    if (_getter) _start = _getter();
  }
  void Apply(float t, int cycles) override {
    if (!_setter) return;
    if (cycles == 0) {
      _setter(TweenValue<T>::Lerp(_start, _end, t));
    } else {
      T from = TweenValue<T>::Increment(_start, _end, cycles);
      T to = TweenValue<T>::Increment(_start, _end, cycles + 1);
      _setter(TweenValue<T>::Lerp(from, to, t));
    }
  }

 private:
  std::function<T()> _getter;
  std::function<void(T)> _setter;
  T _start{};
  T _end;
};

}  // namespace engine
