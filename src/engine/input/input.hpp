#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/key_code.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_system.hpp"

namespace engine {

class InputSource;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;       // small stable id: the lowest id free when the finger went down
  Vector2 position;       // pixels, origin at the bottom left
  Vector2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame, read by game code. Updated once per frame in the
// frame's first step by InputSystem. The left mouse button acts as a finger (finger 0 when
// no other finger is down).
class Input {
 public:
  static int touchCount();
  // Touches in the order their fingers went down; index must be below touchCount().
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Pointer position in pixels, origin at the bottom left (z is 0).
  static Vector3 mousePosition();
  static bool GetMouseButtonDown(int button);  // went down this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame

  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyUp(KeyCode key);    // released this frame

  // This frame's typing, in the order it came: text typed (TextInput), text being composed
  // (TextComposition), and key presses with their repeats (KeyDown, KeyRepeat) carrying the
  // modifier keys held at that moment. Text fields read it; it is empty on a frame without typing.
  static const std::vector<InputEvent>& typing();

  // Applies one frame's raw events; called by InputSystem, and by tests directly.
  static void ProcessFrame(const std::vector<InputEvent>& events);
  // Forgets every touch, button and key.
  static void Reset();
};

// Scene system that reads the input source at the start of each frame.
class InputSystem : public SceneSystem {
 public:
  explicit InputSystem(InputSource& source);
  void OnFrameBegin(Scene& scene) override;
  void SetSource(InputSource& source) { _source = &source; }

 private:
  InputSource* _source;
  std::vector<InputEvent> _events;
};

}  // namespace engine
