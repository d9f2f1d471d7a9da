#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/window.hpp"

namespace engine {

class Scene;
class InputSource;

enum class RunMode {
  Window,     // a window on the display, real frame times (unless told to step fixed ones)
  Offscreen,  // the same renderer with no display, fixed frame time, as fast as possible
  Headless,   // no GL at all, fixed frame time, as fast as possible
};

struct ApplicationSettings {
  RunMode mode = RunMode::Window;
  WindowSettings window;
  // Stop after this many frames; 0 runs until quit.
  int frames = 0;
  // Frame time of offscreen and headless runs, in seconds.
  float fixedFrameSeconds = 1.0f / 60.0f;
  // Every frame steps fixedFrameSeconds in a window too (a window is still paced to its display):
  // a run that must give the same results on every machine and in the browser.
  bool fixedFrames = false;
  // Written as PNG from the last frame (or the frame the loop ends on), read back before presenting.
  std::string screenshotPath;
  // Developer overlay: draw engine::DebugLines.
  bool debugLines = false;
};

// Drives a scene: opens the window (unless headless), then runs frames until quit or the
// frame limit. After each frame it reads back a requested screenshot and presents. The
// engine's systems are added to the scene by AttachEngineSystems (runtime/).
class Application {
 public:
  explicit Application(ApplicationSettings settings);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the window or offscreen context. False (with a log line) when one was asked for and
  // could not be created; the application then stays usable in headless mode.
  bool Open();
  // Runs frames until the scene or window asks to quit, or the frame limit is reached.
  // Returns the number of frames run.
  int Run(Scene& scene);
  // One frame; false once the loop should end.
  bool RunOneFrame(Scene& scene);
  int framesRun() const { return _framesRun; }

  // Writes the current back buffer as PNG; false (with a log line) on failure or with no GL.
  bool SaveScreenshot(const std::string& path) const;
  // The screenshot of the settings was written when the loop ended.
  bool screenshotWritten() const { return _screenshotWritten; }

  const ApplicationSettings& settings() const { return _settings; }
  Window* window() const { return _window.get(); }
  // The window's input; with no window, a source where nothing ever happens.
  InputSource& windowInput() const { return *_windowInput; }
  bool hasGraphics() const { return _window != nullptr; }

 private:
  float NextFrameSeconds();
  void WaitForTargetFrameRate(const Scene& scene);

  ApplicationSettings _settings;
  std::unique_ptr<Window> _window;
  std::unique_ptr<InputSource> _windowInput;
  int _framesRun = 0;
  bool _screenshotWritten = false;
  uint64_t _lastTicks = 0;
  uint64_t _frameStartTicks = 0;
};

}  // namespace engine
