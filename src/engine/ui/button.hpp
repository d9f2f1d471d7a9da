#pragma once

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/click_event.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace engine {

class Graphic;

// A clickable element. While pressed its target graphic (by default the graphic on the
// same object) is tinted with `pressedColor`; when not interactable, with `disabledColor`.
// A click runs `onClick` only when the button and every canvas group above it are
// interactable.
class Button : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  ClickEvent onClick;
  Ref<Graphic> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void OnDisable() override;

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Own flag and every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return _pressed; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void RefreshTint();

  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace engine
