#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "engine/platform/application.hpp"
#include "engine/platform/program_folders.hpp"

namespace engine {

struct LaunchOptions {
  ApplicationSettings application;
  ProgramFolders folders;
};

// Declares the engine's start-up flags on `app`: --headless, --offscreen, --frames N,
// --screenshot PATH, --size WxH, --fullscreen, --debug-lines and the program folders. A parse
// writes them into `options`, which must outlive it. SDL_VIDEODRIVER=offscreen makes offscreen
// the default mode.
void AddLaunchOptions(CLI::App& app, LaunchOptions& options);

}  // namespace engine
