/*
 * Runs a scene frame by frame, with or without a window, and keeps what has to outlast a frame:
 * tick marks for timing, the frame count and whether the screenshot was saved. Open has to come
 * before the first frame for anything to be shown; without it frames still run, on an input source
 * that reports nothing. A frame picks its time step, runs the scene, decides whether it is the
 * last, and only then saves, presents and waits.
 */
#include "engine/platform/application.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/input/input_source.hpp"
#include "engine/platform/image_io.hpp"
#include "engine/platform/main_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/sdl_input_source.hpp"
#include "engine/platform/text_input_platform.hpp"
#include "engine/platform/web_page.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Stands in for the window's input in headless runs: nothing ever happens.
class NoInputSource : public InputSource {
 public:
  void Poll(std::vector<InputEvent>& /*out*/) override {}
};

}  // namespace

Application::Application(ApplicationSettings settings)
    : _settings(std::move(settings)), _windowInput(std::make_unique<NoInputSource>()) {
  if (_settings.mode == RunMode::Offscreen) _settings.window.offscreen = true;
  // Negating the test lets NaN fall back to 1/60 as well, along with zero and negative values.
  if (!(_settings.fixedFrameSeconds > 0)) _settings.fixedFrameSeconds = 1.0f / 60.0f;
  Screen::SetSize(_settings.window.width, _settings.window.height);
}

Application::~Application() {
  if (_settings.mode == RunMode::Window && _window) TextInputPlatform::Install(nullptr);
  _windowInput.reset();
  _window.reset();
}

bool Application::Open() {
  if (_settings.mode == RunMode::Headless || _window) return true;
  _window = Window::Create(_settings.window);
  if (!_window) {
    Log::Error("[Application] No graphics; running headless");
    // From here on another Open returns true at once, and NextFrameSeconds gives the fixed step.
    _settings.mode = RunMode::Headless;
    return false;
  }
  _windowInput = std::make_unique<SdlInputSource>(*_window);
  // Offscreen runs keep the recording, so that their screenshots can show the keyboard's state.
  if (_settings.mode == RunMode::Window) TextInputPlatform::Install(std::make_unique<SdlTextInputPlatform>());
  return true;
}

float Application::NextFrameSeconds() {
  if (_settings.mode != RunMode::Window || _settings.fixedFrames) return _settings.fixedFrameSeconds;
  uint64_t now = SDL_GetPerformanceCounter();
  // The first measured frame has no predecessor, so it is given one a sixtieth of a second back:
  // dt comes out near 0.0167 instead of the whole time since the counter began.
  if (_lastTicks == 0) _lastTicks = now - SDL_GetPerformanceFrequency() / 60;
  float dt =
      static_cast<float>(static_cast<double>(now - _lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency()));
  _lastTicks = now;
  return dt;
}

void Application::WaitForTargetFrameRate(const Scene& scene) {
  // Vsync paces the window already when the target matches the display; this covers lower
  // targets and displays without vsync. A host that paces the frames is never waited on.
  if (_settings.mode != RunMode::Window || scene.time.targetFrameRate <= 0 || HostPacesFrames()) return;
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double target = 1.0 / scene.time.targetFrameRate;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - _frameStartTicks) / frequency;
  // The cast drops the fraction: at a target of 60 with 10 ms used, about 6.67 ms remain and the
  // delay asks for 6.
  if (elapsed < target) SDL_Delay(static_cast<Uint32>((target - elapsed) * 1000.0));
}

bool Application::RunOneFrame(Scene& scene) {
  if (_framesRun == 0 && !_settings.screenshotPath.empty() && !_window)
    Log::Warning("[Application] No graphics: no screenshot will be written to \"" + _settings.screenshotPath + "\"");
  if (_window) _frameStartTicks = SDL_GetPerformanceCounter();
  scene.RunFrame(NextFrameSeconds());
  ++_framesRun;
  bool last = scene.quitRequested() || (_window && _window->closeRequested()) ||
              (_settings.frames > 0 && _framesRun >= _settings.frames);
  if (_window) {
    // Has to precede Present, as the back buffer's contents are undefined after a swap.
    if (last && !_settings.screenshotPath.empty()) _screenshotWritten = SaveScreenshot(_settings.screenshotPath);
    _window->Present();
    if (_framesRun == 1) WebPage::MarkFirstFrame();
    WaitForTargetFrameRate(scene);
  }
  return !last;
}

int Application::Run(Scene& scene) {
  // The count runs on over several calls, so the difference gives this call's frames alone. A
  // frame limit reached earlier still lets one more frame run.
  int start = _framesRun;
  while (RunOneFrame(scene)) {
  }
  return _framesRun - start;
}

bool Application::SaveScreenshot(const std::string& path) const {
  if (!_window) {
    Log::Error("[Screenshot] No graphics to read back");
    return false;
  }
  if (!WritePng(_window->ReadPixels(), path)) return false;
  Log::Info("[Screenshot] Wrote \"" + path + "\"");
  return true;
}

}  // namespace engine
