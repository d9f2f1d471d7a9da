#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/scene_registry.hpp"

namespace engine {

class Graphic;

// The root of a user interface. Its children are laid out in reference units; the canvas
// scales them to the screen so that the reference resolution fits it, blending between
// matching the width (0) and the height (1). World space under a canvas is screen pixels
// with the origin at the lower-left corner and y upwards.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  // Canvases with a higher order draw later and are hit first.
  int sortingOrder = 0;
  // Screen size in pixels. The UI renderer sets it from the GL viewport it draws into;
  // while it is zero (headless runs) the platform's Screen size is used.
  Vector2 screenSize{0, 0};

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // `screenSize`, or the platform's Screen size while that is unset.
  Vector2 effectiveScreenSize() const;
  // Screen pixels per reference unit.
  float scaleFactor() const;
  // Sizes and places the canvas for `screenSize`, then lays out its subtree (rectangles
  // and layout groups) top-down.
  void UpdateLayout();
  // Enabled graphics of the subtree in drawing order: parents before children, siblings
  // in sibling order. Inactive objects are skipped.
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // The scene's enabled root canvases (nested ones draw with their root) in drawing order:
  // lower sorting order first, equal orders in hierarchy order. `out` is emptied first and
  // keeps its capacity. Costs nothing per scene object.
  static void RootsInDrawingOrder(const Scene& scene, std::vector<Canvas*>& out);

 private:
  SceneRegistry<Canvas>::Slot _slot;
};

}  // namespace engine
