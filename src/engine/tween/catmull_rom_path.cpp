/*
 * Builds a table of arc lengths along a Catmull-Rom curve and uses it to turn a fraction of the
 * length into a point. The constructor samples the curve through PointAtParameter and sums the
 * chord lengths; PointAtDistanceFraction searches those sums, converts the hit back to a curve
 * parameter and calls PointAtParameter again. Fewer than two points leave the table empty.
 */
#include "engine/tween/catmull_rom_path.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : _points(std::move(points)), _resolution(std::max(1, resolution)) {
  int segments = segmentCount();
  if (segments < 1) return;
  _cumulative.reserve(static_cast<size_t>(segments * _resolution + 1));
  // Entry i is the length walked up to u = i / _resolution; three points at resolution 10 give 21
  // entries.
  _cumulative.push_back(0.0f);
  Vector3 previous = _points.front();
  for (int i = 1; i <= segments * _resolution; ++i) {
    Vector3 p = PointAtParameter(static_cast<float>(i) / static_cast<float>(_resolution));
    _length += Vector3::Distance(previous, p);
    _cumulative.push_back(_length);
    previous = p;
  }
}

Vector3 CatmullRomPath::PointAtParameter(float u) const {
  if (_points.empty()) return Vector3::zero();
  int segments = segmentCount();
  if (segments < 1) return _points.front();
  u = std::clamp(u, 0.0f, static_cast<float>(segments));
  // A u equal to `segments` stays in the last segment with s = 1 rather than reading past the
  // points.
  int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
  float s = u - static_cast<float>(i);
  const Vector3& p1 = _points[static_cast<size_t>(i)];
  const Vector3& p2 = _points[static_cast<size_t>(i + 1)];
  Vector3 p0 = i > 0 ? _points[static_cast<size_t>(i - 1)] : p1 * 2.0f - p2;
  Vector3 p3 = i + 2 <= segments ? _points[static_cast<size_t>(i + 2)] : p2 * 2.0f - p1;
  float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

Vector3 CatmullRomPath::PointAtDistanceFraction(float t) const {
  if (_points.empty()) return Vector3::zero();
  if (_cumulative.size() < 2 || _length <= 0.0f) return t < 1.0f ? _points.front() : _points.back();
  t = std::clamp(t, 0.0f, 1.0f);
  float wanted = t * _length;
  auto it = std::lower_bound(_cumulative.begin(), _cumulative.end(), wanted);
  if (it == _cumulative.begin()) return _points.front();
  if (it == _cumulative.end()) return _points.back();
  size_t hi = static_cast<size_t>(it - _cumulative.begin());
  float a = _cumulative[hi - 1], b = _cumulative[hi];
  float within = b > a ? (wanted - a) / (b - a) : 0.0f;
  // With resolution 10, hi = 13 and within = 0.5, u is (12 + 0.5) / 10 = 1.25, a quarter into the
  // second segment.
  float u = (static_cast<float>(hi - 1) + within) / static_cast<float>(_resolution);
  return PointAtParameter(u);
}

}  // namespace engine
