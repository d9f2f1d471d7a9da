#pragma once

#include <cstdint>

namespace engine {

// Whether a GL context is current, and which one. The window reports its context here, so code
// that draws or owns GL names can ask without knowing about windows.
class GraphicsContext {
 public:
  static bool available();
  // Grows each time a context is created; GL names made under an older value are dead.
  static uint64_t generation();

  // Called by the platform layer when it makes its context current and when it destroys it.
  static void OnCreated();
  static void OnDestroyed();
};

}  // namespace engine
