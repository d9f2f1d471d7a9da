#pragma once

#include <vector>

#include "engine/input/input_source.hpp"

union SDL_Event;

namespace engine {

class Window;

// Turns the window's SDL events into input events: pixels with the origin at the bottom
// left, in drawable pixels (so HiDPI matches the screen size).
class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(Window& window);
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void Poll(std::vector<InputEvent>& out) override;

 private:
  void OnEvent(const SDL_Event& e);
  Vector2 FromWindowPoint(int x, int y) const;

  Window& _window;
  int _listenerId;
  std::vector<InputEvent> _queue;
};

}  // namespace engine
