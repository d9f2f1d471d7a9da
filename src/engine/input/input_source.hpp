#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/input/input_event.hpp"

namespace engine {

// Where the frame's raw input events come from: the window, or a test or replay.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the last call, oldest first.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Events queued by code. Events pushed are delivered by the next Poll; NextFrame() scripts
// ahead, so "this frame the finger goes down, the next frame it moves" can be queued at once.
class ScriptedInputSource : public InputSource {
 public:
  // Adds events to the frame being scripted.
  void Push(const InputEvent& event);
  // Starts scripting the next frame; events pushed afterwards arrive one Poll later.
  void NextFrame();

  void TouchDown(int64_t finger, Vector2 position) {
    Push(InputEvent::Touch(InputEvent::Kind::TouchDown, finger, position));
  }
  void TouchMove(int64_t finger, Vector2 position) {
    Push(InputEvent::Touch(InputEvent::Kind::TouchMove, finger, position));
  }
  void TouchUp(int64_t finger, Vector2 position) {
    Push(InputEvent::Touch(InputEvent::Kind::TouchUp, finger, position));
  }
  void MouseMove(Vector2 position) { Push(InputEvent::Mouse(InputEvent::Kind::MouseMove, 0, position)); }
  void MouseDown(int button, Vector2 position) {
    Push(InputEvent::Mouse(InputEvent::Kind::MouseDown, button, position));
  }
  void MouseUp(int button, Vector2 position) { Push(InputEvent::Mouse(InputEvent::Kind::MouseUp, button, position)); }
  void KeyDown(KeyCode key) { Push(InputEvent::Key(InputEvent::Kind::KeyDown, key)); }
  void KeyUp(KeyCode key) { Push(InputEvent::Key(InputEvent::Kind::KeyUp, key)); }
  // A key pressed and released within the frame.
  void PressKey(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
  }
  void RepeatKey(KeyCode key) { Push(InputEvent::Key(InputEvent::Kind::KeyRepeat, key)); }
  // Text typed, as the window delivers it: in pieces of at most InputText::MaxBytes bytes.
  void TypeText(std::string_view utf8);
  // Text an input method is composing; empty ends the composition.
  void ComposeText(std::string_view utf8);

  void Poll(std::vector<InputEvent>& out) override;
  // No events left to deliver.
  bool empty() const;

 private:
  std::vector<InputEvent>& Frame(size_t age) { return _ring[(_head + age) % _ring.size()]; }

  // The frames held, oldest first, in a ring whose event lists keep their storage once polled:
  // scripting frame after frame allocates nothing. The newest is the one being scripted.
  std::vector<std::vector<InputEvent>> _ring{1};
  size_t _head = 0;
  size_t _count = 1;
};

}  // namespace engine
