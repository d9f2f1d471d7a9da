#pragma once

namespace pluxo {

// Turns game events into device haptics, only while vibration is on in the settings.
class TapticHandler {
 public:
  static constexpr float ThrottleTime = 0.02f;

  // A medium tick for a body in the hole's mouth, at most one per ThrottleTime of real time.
  static void ObjectInBlackHole();
  // The error buzz of a death.
  static void Died();

  static double lastTime() { return _lastTime; }
  // Back to the start-up state.
  static void Reset() { _lastTime = 0; }

 private:
  static double _lastTime;
};

}  // namespace pluxo
