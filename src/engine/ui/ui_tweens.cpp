#include "engine/ui/ui_tweens.hpp"

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

Tween UiTweens::Color(Graphic& g, engine::Color to, float seconds) {
  Graphic* p = &g;
  return Tweens::To<engine::Color>([p] { return p->color; }, [p](engine::Color c) { p->color = c; }, to, seconds,
                                   TweenTarget(g));
}

Tween UiTweens::Fade(Graphic& g, float alpha, float seconds) {
  Graphic* p = &g;
  return Tweens::To<float>([p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, seconds,
                           TweenTarget(g));
}

Tween UiTweens::Fill(Image& image, float amount, float seconds) {
  Image* p = &image;
  return Tweens::To<float>([p] { return p->fillAmount(); }, [p](float f) { p->SetFillAmount(f); }, amount, seconds,
                           TweenTarget(image));
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float seconds) {
  CanvasGroup* p = &group;
  return Tweens::To<float>([p] { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, seconds,
                           TweenTarget(group));
}

Tween UiTweens::AnchorPos(RectTransform& rt, Vector2 to, float seconds) {
  RectTransform* p = &rt;
  return Tweens::To<Vector2>([p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); }, to,
                             seconds, TweenTarget(rt));
}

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
