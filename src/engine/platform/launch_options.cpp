/*
 * Binds the engine's start-up flags to a LaunchOptions. Defaults are settled while the flags are
 * declared, and the parse then overwrites them through callbacks that hold references into the
 * options. Refused values go back to the command line as a reason text.
 */
#include "engine/platform/launch_options.hpp"

#include <cstdlib>

#include "engine/platform/command_line.hpp"

namespace engine {

namespace {

constexpr int LargestWindowSide = 16384;

// "WIDTHxHEIGHT" in pixels.
bool ReadWindowSize(const std::string& text, WindowSettings& window) {
  // Splits at the first x, so "1280x720" gives 1280 and 720. In "1280x720x2" the second part is
  // "720x2", which ReadWholeNumber refuses because text is left over.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int width = 0, height = 0;
  if (!ReadWholeNumber(text.substr(0, x), 1, LargestWindowSide, width) ||
      !ReadWholeNumber(text.substr(x + 1), 1, LargestWindowSide, height))
    return false;
  // Stored only once both sides have been read, so a bad height does not leave a new width behind.
  window.width = width;
  window.height = height;
  return true;
}

}  // namespace

void AddLaunchOptions(CLI::App& app, LaunchOptions& options) {
  ApplicationSettings& settings = options.application;
  // Read before any flag is parsed, so --headless can still override it. The value has to match
  // exactly.
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "offscreen")
    settings.mode = RunMode::Offscreen;

  app.add_flag_callback(
      "--headless", [&settings] { settings.mode = RunMode::Headless; },
      "No window and no graphics; fixed frame time, as fast as possible");
  app.add_flag_callback(
      "--offscreen", [&settings] { settings.mode = RunMode::Offscreen; },
      "Renders with no display; fixed frame time, as fast as possible");
  // The lower bound of 1 means 0 cannot be typed; running without a limit is had by leaving the
  // flag out.
  CLI::Option* frames = AddWholeNumberOption(app, "--frames", settings.frames,
                                             "Ends the run after N frames (default: runs until closed)", 1);
  // A screenshot with no frame limit is taken on the first frame and ends the run. Callbacks
  // run once every flag is read, so the count of --frames is known here.
  AddPathOption(
      app, "--screenshot",
      [&settings, frames](const std::string& path) {
        settings.screenshotPath = path;
        // With a limit of 1, RunOneFrame treats the first frame as the last and saves it.
        if (frames->count() == 0) settings.frames = 1;
      },
      "Writes the last frame as PNG (with no --frames, the first frame ends the run)")
      ->type_name("PATH");
  // The default shown in the help is built from the window size as it stands now, so a program
  // with its own default must set it before this call.
  AddReadOption(
      app, "--size",
      [&settings](const std::string& text, std::string& reason) {
        if (ReadWindowSize(text, settings.window)) return true;
        reason =
            "needs WIDTHxHEIGHT in pixels from 1 to " + std::to_string(LargestWindowSide) + ", not \"" + text + "\"";
        return false;
      },
      "Window size in pixels")
      ->type_name("WxH")
      ->default_str(std::to_string(settings.window.width) + "x" + std::to_string(settings.window.height));
  app.add_flag("--fullscreen", settings.window.fullscreen, "Fills the display");
  app.add_flag("--debug-lines", settings.debugLines, "Draws the developer guide lines");
  AddProgramFolderOptions(app, options.folders);
}

}  // namespace engine
