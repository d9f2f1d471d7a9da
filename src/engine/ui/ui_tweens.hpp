#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Image;

// Ready-made tweens of UI widgets on the current scene's tween manager. The widget is the
// tween's target: Tweens::Kill(widget) stops them, and they stop by themselves when the
// widget is destroyed. Start values are read when the tween starts (after its delay).
class UiTweens {
 public:
  // Colour and alpha of an image or a label (the alpha tween keeps the colour's RGB).
  static Tween Color(Graphic& g, engine::Color to, float seconds);
  static Tween Fade(Graphic& g, float alpha, float seconds);
  // Fill amount of a filled image.
  static Tween Fill(Image& image, float amount, float seconds);
  // Alpha of a canvas group.
  static Tween Fade(CanvasGroup& group, float alpha, float seconds);
  // Anchored position of a rectangle.
  static Tween AnchorPos(RectTransform& rt, Vector2 to, float seconds);
  static Tween AnchorPosX(RectTransform& rt, float x, float seconds);
  static Tween AnchorPosY(RectTransform& rt, float y, float seconds);
};

}  // namespace engine
