#pragma once

namespace pluxo {

// Turns game events into device haptics.
class TapticHandler {
 public:
  static void Died();
};

}  // namespace pluxo
