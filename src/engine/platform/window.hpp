#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/multisample_framebuffer.hpp"
#include "engine/platform/pixel_buffer.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

struct WindowSettings {
  std::string title = "Pluxo Ball";
  int width = 540;  // portrait by default
  int height = 960;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // No display: SDL's offscreen video driver gives a real GL context without a window.
  bool offscreen = false;
  // Samples per pixel for smooth edges; below 2 is none. A window asks the display for them
  // and, refused, draws into a multisampled framebuffer instead, as offscreen runs always do;
  // where neither is available it goes on without, with a log line.
  int multisamples = 4;
};

// The SDL window and its OpenGL 3.3 core context (OpenGL ES 3.0, WebGL2, in a browser). One at a time; Current() is
// null when there is none (headless runs). The context is reported to GraphicsContext, which is how drawing code knows
// whether it has GL.
class Window {
 public:
  // Opens the window and makes its context current. Returns null (with a log line) when no
  // window or context can be created.
  static std::unique_ptr<Window> Create(const WindowSettings& settings);
  static Window* Current();

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending SDL events: application events go to the scene (focus, pause on
  // minimise, quit), then every event is passed to the listeners (input, console).
  void PumpEvents(Scene& scene);
  using EventListener = std::function<void(const SDL_Event&)>;
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  // Reads back what has been drawn this frame (call before Present).
  PixelBuffer ReadPixels() const;
  void Present();

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return _fullscreen; }
  bool offscreen() const { return _settings.offscreen; }
  // Drawable size in pixels (what GL renders to; equals Screen's size).
  int width() const { return _width; }
  int height() const { return _height; }
  bool closeRequested() const { return _closeRequested; }
  // Samples per pixel of what is drawn: 1 without multisampling.
  int multisamples() const { return _multisamples; }

  SDL_Window* sdlWindow() const { return _window; }
  void* glContext() const { return _context; }

 private:
  Window() = default;
  void RefreshSize();

  WindowSettings _settings;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  std::unique_ptr<MultisampleFramebuffer> _multisampleTarget;
  int _multisamples = 1;
  int _width = 0;
  int _height = 0;
  bool _fullscreen = false;
  bool _closeRequested = false;
  // Pause is sent once on minimise and resume only when leaving it (not after un-maximising).
  bool _minimized = false;
  struct Listener {
    int id;
    EventListener call;
  };
  std::vector<Listener> _listeners;
  int _nextListenerId = 1;
};

}  // namespace engine
