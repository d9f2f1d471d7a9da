#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

// A user-interface rectangle laid out against its parent's rectangle. The anchors are
// fractions of the parent rectangle; `anchoredPosition` is the offset of the pivot from
// the anchor point; the size is the anchors' span plus `sizeDelta`. The position lives in
// the transform's local position, so tweens and code that move the transform move the
// rectangle, and a resized parent keeps each child's anchored position.
class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  void Awake() override;

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);

  // Local rectangle around the pivot (the pivot is the local origin).
  Rect rect() const;
  // Parent's local rectangle; empty when the parent has no rectangle.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Sets anchors so that the rectangle fills its parent (anchors 0..1, sizeDelta 0).
  void Stretch();
  // Re-derives the local position from the anchored position after a parent change.
  void ApplyLayout();
  // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  // True when the world-space point, projected onto this rectangle's plane, lies inside.
  bool ContainsWorldPoint(Vector2 worldPoint) const;

 private:
  Vector2 AnchorReference() const;
  // Adopts a local position that was set directly on the transform.
  void AdoptTransformPosition() const;

  mutable Vector2 _anchoredPosition;
  mutable Vector3 _writtenLocal;
  mutable bool _hasWritten = false;
};

}  // namespace engine
