#pragma once

#include <cstdint>

namespace engine {

// Shape of a tween's progress over time. `Unset` means "use the default ease".
enum class Ease : uint8_t {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease of tweens that name none.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for `t` in [0, 1]; t is clamped. Back and elastic eases leave [0, 1] in between,
// every ease maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

// The name used in data files ("Linear", "OutQuad", ...), and its inverse (false when unknown).
const char* EaseName(Ease ease);
bool ParseEase(const char* name, Ease& out);

}  // namespace engine
