/*
 * Derives a rectangle's size and position from its anchors, pivot and parent rectangle. The
 * transform's local position is the shared state: each read or write of the anchored position
 * first adopts outside moves, then ApplyLayout writes the result back.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/scene/scene_object.hpp"

namespace engine {

void RectTransform::Awake() { transform().isRect = true; }

RectTransform* RectTransform::parentRectTransform() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  RectTransform* parent = parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  Rect p = parentRect();
  // With anchors 0 to 1, a parent 400 wide and sizeDelta.x of -20, the width is 380.
  float w = (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::AnchorReference() const {
  Rect p = parentRect();
  Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
  Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
  // The pivot's place between the anchors, so a stretched child keeps its margins.
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::AdoptTransformPosition() const {
  Vector3 local = transform().localPosition();
  // An unchanged local position means nobody moved the transform, so the stored offset stands even
  // if the parent has since been resized. Recomputing it here would absorb the resize into the
  // offset.
  if (_hasWritten && local == _writtenLocal) return;
  Vector2 ref = AnchorReference();
  _anchoredPosition = {local.x - ref.x, local.y - ref.y};
  _writtenLocal = local;
  _hasWritten = true;
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptTransformPosition();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  transform().isRect = true;
  AdoptTransformPosition();
  _anchoredPosition = p;
  ApplyLayout();
}

void RectTransform::ApplyLayout() {
  AdoptTransformPosition();
  Vector2 ref = AnchorReference();
  Vector3 local = transform().localPosition();
  // Layout sets x and y only; z passes through.
  Vector3 wanted{ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y, local.z};
  if (!(wanted == local)) transform().SetLocalPosition(wanted);
  _writtenLocal = wanted;
}

void RectTransform::Stretch() {
  // Must be read before the anchors change: it settles any outside move against the old anchors,
  // so the adoption inside SetAnchoredPosition finds nothing new.
  Vector2 keep = anchoredPosition();
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition(keep);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = t.TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = t.TransformPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 worldPoint) const {
  Vector3 local = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
  return rect().Contains({local.x, local.y});
}

}  // namespace engine
