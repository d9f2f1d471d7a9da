/*
 * Shapes the general tween factories into calls for UI widgets, handing over the widget itself so
 * that each tween has it as its target.
 */
#include "engine/ui/ui_tweens.hpp"

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Tween UiTweens::Color(Graphic& g, engine::Color to, float seconds) {
  return Tweens::Field(g, &Graphic::color, to, seconds);
}

// The animated object is g.color, which is not a widget, so the graphic is named separately as the
// target.
Tween UiTweens::Fade(Graphic& g, float alpha, float seconds) {
  return Tweens::Alpha(g.color, alpha, seconds, TweenTarget(g));
}

Tween UiTweens::Fill(Image& image, float amount, float seconds) {
  return Tweens::Property(image, &Image::fillAmount, &Image::SetFillAmount, amount, seconds);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float seconds) {
  return Tweens::Field(group, &CanvasGroup::alpha, alpha, seconds);
}

Tween UiTweens::AnchorPos(RectTransform& rt, Vector2 to, float seconds) {
  return Tweens::Property(rt, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, to, seconds);
}

// Every step reads y afresh and changes x alone, so an AnchorPosY tween can run on the same
// rectangle at the same time. The lambdas keep a raw pointer, so they must not run after the
// rectangle is gone; naming it as the target ties the tween to its life.
Tween UiTweens::AnchorPosX(RectTransform& rt, float x, float seconds) {
  RectTransform* p = &rt;
  return Tweens::To<float>([p] { return p->anchoredPosition().x; },
                           [p](float v) {
                             p->SetAnchoredPosition({v, p->anchoredPosition().y});
                           },
                           x, seconds, TweenTarget(rt));
}

Tween UiTweens::AnchorPosY(RectTransform& rt, float y, float seconds) {
  RectTransform* p = &rt;
  return Tweens::To<float>([p] { return p->anchoredPosition().y; },
                           [p](float v) {
                             p->SetAnchoredPosition({p->anchoredPosition().x, v});
                           },
                           y, seconds, TweenTarget(rt));
}

}  // namespace engine
