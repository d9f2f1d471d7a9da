#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// World-space lines for developer views (collider outlines, authoring guides). Lines added
// during a frame are drawn by the renderer when debug drawing is on, then cleared.
class DebugLines {
 public:
  struct Line {
    Vector3 from, to;
    Color color;
  };

  static void Add(Vector3 from, Vector3 to, Color color = Color::white());
  static const std::vector<Line>& lines();
  static void Clear();
  static void SetEnabled(bool enabled);
  static bool enabled();
};

}  // namespace engine
