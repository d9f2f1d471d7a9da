#pragma once

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class RectTransform;
class UiMesh;

// Something drawn on a canvas inside its object's rectangle: an image or a text label.
// `raycastTarget` decides whether pointer raycasts can hit it.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void Awake() override;

  RectTransform* rectTransform() const;
  // Adds this graphic's triangles to `mesh`, whose transform and colour multiplier the
  // renderer has already set for this object.
  virtual void PopulateMesh(UiMesh& mesh) = 0;

  // A multiplier over `color` owned by selectables (pressed, disabled looks), so that
  // code setting `color` and the feedback do not overwrite each other.
  Color stateTint() const { return _stateTint; }
  void SetStateTint(Color tint) { _stateTint = tint; }

 private:
  Color _stateTint = Color::white();
};

}  // namespace engine
