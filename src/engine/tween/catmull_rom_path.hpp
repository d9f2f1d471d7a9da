#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.hpp"

namespace engine {

// How a path moves its object.
enum class PathMode : uint8_t {
  Full3D,     // along all three axes
  TopDown2D,  // in the horizontal plane: the height stays where it was
};

// A Catmull-Rom curve through points, walked at constant speed: each segment is sampled
// `resolution` times to measure its length. The ends are extended by mirroring their neighbour.
class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  CatmullRomPath(std::vector<Vector3> points, int resolution);

  // Point at fraction `t` of the path's length (clamped to [0, 1]).
  Vector3 PointAtDistanceFraction(float t) const;
  // Point at curve parameter `u` in [0, segmentCount] (not constant speed).
  Vector3 PointAtParameter(float u) const;
  float length() const { return _length; }
  int segmentCount() const { return static_cast<int>(_points.size()) - 1; }
  const std::vector<Vector3>& points() const { return _points; }

 private:
  std::vector<Vector3> _points;
  std::vector<float> _cumulative;  // arc length at each sample
  int _resolution = 10;
  float _length = 0;
};

}  // namespace engine
