#pragma once

#include <cstdint>

#include "engine/input/key_code.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// One raw input event, in screen pixels with the origin at the bottom left.
struct InputEvent {
  enum class Kind : uint8_t {
    TouchDown,  // `id` is the platform's finger id
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,  // `id` is the button: 0 left, 1 right, 2 middle
    MouseUp,
    KeyDown,
    KeyUp,
  };

  Kind kind = Kind::MouseMove;
  int64_t id = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;

  static InputEvent Touch(Kind kind, int64_t finger, Vector2 position) {
    return {kind, finger, position, KeyCode::None};
  }
  static InputEvent Mouse(Kind kind, int button, Vector2 position) { return {kind, button, position, KeyCode::None}; }
  static InputEvent Key(Kind kind, KeyCode key) { return {kind, 0, {}, key}; }
};

}  // namespace engine
