/*
 * Calls the frame function until it returns false, then returns finish's result.
 */
#include "engine/platform/main_loop.hpp"

namespace engine {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

bool HostPacesFrames() { return false; }

}  // namespace engine
