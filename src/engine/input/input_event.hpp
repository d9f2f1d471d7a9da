#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/key_code.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// Typed text carried by one input event: UTF-8, at most MaxBytes bytes, never cut inside a
// character. Held inline, so events stay cheap to copy and queue.
struct InputText {
  static constexpr size_t MaxBytes = 31;
  std::array<char, MaxBytes> bytes{};
  uint8_t size = 0;

  std::string_view view() const { return {bytes.data(), size}; }
  // As much of the front of `text` as fits, ending on a character boundary; `text` keeps the rest.
  static InputText Take(std::string_view& text);
};

// Modifier keys held when a key went down (set by Input, from the keys' own events).
enum InputModifier : uint8_t { ModifierShift = 1, ModifierControl = 2 };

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
    KeyRepeat,        // a held key typing again
    TextInput,        // `text` was typed (or pasted, or committed by an input method)
    TextComposition,  // `text` is being composed by an input method and not yet typed; empty ends it
  };

  Kind kind = Kind::MouseMove;
  int64_t id = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
  uint8_t modifiers = 0;  // InputModifier bits, for key presses
  InputText text;

  static InputEvent Touch(Kind kind, int64_t finger, Vector2 position) {
    return {kind, finger, position, KeyCode::None, 0, {}};
  }
  static InputEvent Mouse(Kind kind, int button, Vector2 position) {
    return {kind, button, position, KeyCode::None, 0, {}};
  }
  static InputEvent Key(Kind kind, KeyCode key) { return {kind, 0, {}, key, 0, {}}; }
  static InputEvent Text(Kind kind, InputText text) { return {kind, 0, {}, KeyCode::None, 0, text}; }
};

}  // namespace engine
