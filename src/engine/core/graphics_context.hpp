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

  // Whether this frame is drawn. A frame run with drawing off updates everything but draws
  // nothing, for a host that shows only the last of several frames; on by default.
  static bool drawing();
  static void SetDrawing(bool drawing);

  // Called by the platform layer when it makes its context current and when it destroys it.
  static void OnCreated();
  static void OnDestroyed();
};

}  // namespace engine
