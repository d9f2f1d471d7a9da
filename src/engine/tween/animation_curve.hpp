#pragma once

#include <vector>

namespace engine {

// One key of an animation curve: a value at a time, with the slopes on either side.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// A curve through keyframes, cubic Hermite between neighbours, constant outside the keys.
// Used as a custom ease: the tween's progress 0..1 maps onto the curve's time 0..last key.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A curve from (0, 0) to (1, 1) with zero slopes at both ends (a smooth step).
  static AnimationCurve EaseInOut();
  static AnimationCurve Linear();

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return _keys; }
  bool empty() const { return _keys.empty(); }
  float lastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
