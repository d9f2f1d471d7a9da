#pragma once

#include <cstdint>

#include "engine/ui/graphic.hpp"

namespace engine {

struct Sprite;

// A sprite (or a plain rectangle without one) stretched over the object's rectangle.
// A filled image shows only `fillAmount` of itself: a horizontal or vertical strip from
// its origin edge, or a radial sector swept from its origin side around the centre.
// A sliced image keeps its sprite's border (in sprite pixels, one pixel a local unit) unscaled
// and stretches the rest: the corners stay as drawn, the edges stretch along their length and
// the middle both ways. A rectangle narrower or lower than two borders shrinks them
// proportionally. Without a sprite border it draws as a simple image.
class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Filled, Sliced };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) override;

 private:
  void AddRadial(UiMesh& mesh, Color c);
  void AddSliced(UiMesh& mesh, Color c);

  float _fillAmount = 1;
};

}  // namespace engine
