#pragma once

namespace engine {

// Size of the drawing surface in pixels. Set by the application (window, offscreen target or
// headless settings); game code reads it to scale touch moves and lay out the user interface.
class Screen {
 public:
  static int width();
  static int height();
  static float aspect() { return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f; }
  // Called by the platform layer when the surface changes size; sizes below 1 are ignored.
  static void SetSize(int width, int height);
};

}  // namespace engine
