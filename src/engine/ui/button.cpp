/*
 * Turns pointer events into a pressed state, a tint and a click callback. Whatever changes the
 * pressed state or the own interactable flag ends in RefreshTint, so the graphic follows.
 */
#include "engine/ui/button.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  RefreshTint();
}

void Button::OnDisable() {
  // A button disabled mid-press would otherwise come back still pressed.
  _pressed = false;
  RefreshTint();
}

void Button::SetInteractable(bool interactable) {
  _interactable = interactable;
  if (!interactable) _pressed = false;
  RefreshTint();
}

bool Button::IsInteractable() const { return _interactable && CanvasGroup::EffectOn(transform()).interactable; }

void Button::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  _pressed = true;
  RefreshTint();
}

void Button::OnPointerUp(const PointerEvent&) {
  // No interactable check here, so a press ends even if a canvas group was switched off meanwhile.
  _pressed = false;
  RefreshTint();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::RefreshTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->SetStateTint(!_interactable ? disabledColor : _pressed ? pressedColor : Color::white());
}

}  // namespace engine
