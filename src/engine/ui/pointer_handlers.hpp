#pragma once

#include "engine/math/vector.hpp"

namespace engine {

// A pointer (finger or mouse) event delivered by the event system. Positions are screen
// pixels, origin lower-left.
struct PointerEvent {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
};

// Interfaces that UI components implement to receive pointer events. The event system
// delivers each event to the first object, from the top-most hit upwards through its
// ancestors, that has a component implementing the interface.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// A click: pressed and released over the same handler.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

}  // namespace engine
