#pragma once

#include <string>

#include "game/platform/background_work.hpp"

namespace testing_support {

// Background work of the runners made while it lives runs in `mode`: native worker threads, or
// the main loop as on the web.
class BackgroundWorkMode {
 public:
  explicit BackgroundWorkMode(pluxo::BackgroundWork::Mode mode) : _previous(pluxo::BackgroundWork::DefaultMode()) {
    pluxo::BackgroundWork::SetDefaultMode(mode);
  }
  ~BackgroundWorkMode() { pluxo::BackgroundWork::SetDefaultMode(_previous); }
  BackgroundWorkMode(const BackgroundWorkMode&) = delete;
  BackgroundWorkMode& operator=(const BackgroundWorkMode&) = delete;

 private:
  pluxo::BackgroundWork::Mode _previous;
};

inline std::string BackgroundWorkModeName(pluxo::BackgroundWork::Mode mode) {
  return mode == pluxo::BackgroundWork::Mode::MainLoop ? "MainLoop" : "WorkerThread";
}

}  // namespace testing_support
