/*
 * Turns finger gestures into scripted mouse events, at most one per NextFrame.
 */
#include "game/autoplay/finger.hpp"

namespace pluxo {

bool Finger::Update() {
  if (_updated) return false;
  _updated = true;
  return true;
}

bool Finger::PutDown(engine::Vector2 point) {
  // The state is tested before Update, so a refused call does not use up the frame's update.
  if (_down || !Update()) return false;
  _input->MouseDown(PointerButton, point);
  _position = point;
  _down = true;
  return true;
}

bool Finger::DragTo(engine::Vector2 point) {
  if (!_down || !Update()) return false;
  _input->MouseMove(point);
  _position = point;
  return true;
}

bool Finger::Lift() {
  if (!_down || !Update()) return false;
  _input->MouseUp(PointerButton, _position);
  _down = false;
  return true;
}

}  // namespace pluxo
