/*
 * Finds the part of the screen that the active masks on a transform and its ancestors leave
 * visible, by walking up the parents and intersecting their screen bounds. The point test rests on
 * the same walk.
 */
#include "engine/ui/rect_mask.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

// The screen rectangle around the corners of `rt`.
Rect ScreenBounds(const RectTransform& rt) {
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Overlap(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet get a size of 0, not a negative one: x spans 0..10 and 20..30 give
  // x0 = 20, x1 = 10 and width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

bool RectMask::ClipRectOf(const Transform& t, Rect& clip) {
  bool masked = false;
  for (const Transform* at = &t; at; at = at->parent()) {
    const SceneObject& o = at->gameObject();
    const RectMask* mask = o.GetComponent<RectMask>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) continue;
    Rect bounds = ScreenBounds(*rt);
    // The first mask found overwrites whatever the caller passed in; with no mask `clip` stays
    // untouched.
    clip = masked ? Overlap(clip, bounds) : bounds;
    masked = true;
  }
  return masked;
}

bool RectMask::Reveals(const Transform& t, Vector2 screenPoint) {
  Rect clip;
  return !ClipRectOf(t, clip) || clip.Contains(screenPoint);
}

}  // namespace engine
