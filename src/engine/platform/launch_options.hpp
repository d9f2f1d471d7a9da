#pragma once

#include <string>
#include <vector>

#include "engine/platform/application.hpp"

namespace engine {

struct LaunchOptions {
  ApplicationSettings application;
  std::string dataDir;  // persistent data folder; empty means the default
  bool help = false;
};

// Start-up flags: --headless, --offscreen, --screenshot PATH, --frames N, --data-dir DIR,
// --size WxH, --fullscreen, --debug-lines, --help. False with `error` set on a bad flag.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
const char* LaunchOptionsUsage();

}  // namespace engine
