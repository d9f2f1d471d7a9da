#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Transform;

// Clips the drawing and the pointer hits of its object's subtree to its rectangle (the screen
// rectangle around it, should it be turned). Masks nest: a graphic under several is clipped to
// their overlap. Clipping cuts triangles on the CPU, so masked graphics stay in the canvas's
// batches; triangles wholly outside are left out.
class RectMask : public Component {
 public:
  // The screen rectangle that the live masks on `t` and above it leave visible; false when no
  // mask is there (nothing is clipped).
  static bool ClipRectOf(const Transform& t, Rect& clip);
  // Whether the masks on `t` and above leave `screenPoint` visible.
  static bool Reveals(const Transform& t, Vector2 screenPoint);
};

}  // namespace engine
