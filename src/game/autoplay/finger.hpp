#pragma once

#include "engine/input/input_source.hpp"
#include "engine/math/vector.hpp"

namespace pluxo {

// One finger on the screen, played as the primary pointer button through scripted input (the
// engine makes it the first touch, and the pointer follows it, as a mouse drag on a desktop):
// it goes down, drags and lifts, and makes at most one of these updates per frame, as a hand
// would. What it does in a frame reaches the game in the next one.
class Finger {
 public:
  static constexpr int PointerButton = 0;

  explicit Finger(engine::ScriptedInputSource& input) : _input(&input) {}

  // Starts a frame: one update may be made until the next call.
  void NextFrame() { _updated = false; }
  bool updatedThisFrame() const { return _updated; }
  bool down() const { return _down; }
  engine::Vector2 position() const { return _position; }

  // Each is refused (false) when this frame's update is made already, or when the finger is
  // not up (PutDown) or not down (DragTo, Lift).
  bool PutDown(engine::Vector2 point);
  bool DragTo(engine::Vector2 point);
  bool Lift();

 private:
  bool Update();

  engine::ScriptedInputSource* _input;
  engine::Vector2 _position;
  bool _down = false;
  bool _updated = false;
};

}  // namespace pluxo
