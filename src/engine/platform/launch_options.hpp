#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/application.hpp"

namespace engine {

struct LaunchOptions {
  ApplicationSettings application;
  std::string dataDir;  // persistent data folder; empty means the default
  bool help = false;
};

// A flag an app adds to the engine's: a switch, or a flag that takes the next argument as its value.
struct LaunchFlag {
  std::string name;
  bool takesValue = false;
  // Called with the value (empty for a switch); false with `error` set refuses it.
  std::function<bool(const std::string& value, std::string& error)> apply;
};

// Start-up flags: --headless, --offscreen, --screenshot PATH, --frames N, --data-dir DIR,
// --size WxH, --fullscreen, --debug-lines, --help, and the app's own `appFlags`. False with
// `error` set on a bad flag.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& options, std::string& error,
                        const std::vector<LaunchFlag>& appFlags = {});
const char* LaunchOptionsUsage();

}  // namespace engine
