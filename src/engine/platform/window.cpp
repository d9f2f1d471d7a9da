/*
 * Opens the single SDL window with its OpenGL context, pumps its events and presents its frames.
 * Create tries the display's own multisampling first and otherwise draws into a separate
 * multisampled target, which Present resolves and ReadPixels reads. PumpEvents turns window events
 * into scene notifications and then passes every event to the registered listeners. RefreshSize
 * keeps the window's size, Screen and the multisampled target in step, and runs after creation,
 * size changes and fullscreen switches.
 */
#include "engine/platform/window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/gl.hpp"
#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/read_pixels.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {
// Not owning: Create sets it once the window is complete, and the destructor clears it, after
// which another window may be opened.
Window* g_current = nullptr;
}  // namespace

Window* Window::Current() { return g_current; }

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
  if (g_current) {
    Log::Error("[Window] A window is already open; only one is supported");
    return nullptr;
  }
  // SDL picks its video driver during initialisation, so the variable has to be set before it.
  if (settings.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // SDL counts these initialisations. This one is balanced by the destructor or by the failure
  // path below; the extra one held by `videoHeld` is not given back, which keeps video loaded
  // between windows.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("[Window] Video start-up failed: ") + SDL_GetError());
    return nullptr;
  }
  // Video and the GL library stay loaded once used: drivers that are unloaded and loaded again
  // for every window leak and lose their symbols (a window per test would show that).
  static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  if (!videoHeld) Log::Warning(std::string("[Window] GL library not held loaded: ") + SDL_GetError());
  // One sample per pixel is no multisampling, so a request of 1 or less becomes 0.
  const int samples = settings.multisamples >= 2 ? settings.multisamples : 0;
  // A window asks the display for multisampling first; offscreen runs draw into their own target.
  const bool askDisplay = samples > 0 && !settings.offscreen;
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  // With 4 samples asked of the display the attempts are 4, then 0. Otherwise both entries are 0,
  // but the second is not reached: a failed attempt at 0 returns.
  for (int attempt : {askDisplay ? samples : 0, 0}) {
    // SDL applies these attributes when the window and context are created, so they are set again
    // before each attempt.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, OpenGlMinorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        OpenGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, settings.width), h = std::max(1, settings.height);
    sdl = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (sdl) context = SDL_GL_CreateContext(sdl);
    if (context) break;
    // Read before the window is destroyed, as later SDL calls may replace the error text.
    std::string reason = SDL_GetError();
    if (sdl) SDL_DestroyWindow(sdl);
    sdl = nullptr;
    if (attempt == 0) {
      Log::Error(std::string("[Window] Could not open a window with an ") +
                 (OpenGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + reason);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
    Log::Warning("[Window] The display refused " + std::to_string(attempt) + " samples per pixel (" + reason +
                 "); trying without");
  }
  if (settings.vsync && !settings.offscreen)
    SDL_GL_SetSwapInterval(1);
  else
    SDL_GL_SetSwapInterval(0);

  std::unique_ptr<Window> window(new Window());
  window->_settings = settings;
  window->_window = sdl;
  window->_context = context;
  window->_fullscreen = settings.fullscreen;
  // Comes before the multisampled target is created, which takes its size from here.
  window->RefreshSize();
  int displaySamples = 0;
  // The display may grant a different count than requested, so the actual one is read back. Below
  // 2, the separate target takes over.
  if (askDisplay) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &displaySamples);
  if (displaySamples >= 2) {
    window->_multisamples = displaySamples;
  } else if (samples > 0) {
    window->_multisampleTarget = MultisampleFramebuffer::Create(window->_width, window->_height, samples);
    if (window->_multisampleTarget) window->_multisamples = window->_multisampleTarget->samples();
  }
  g_current = window.get();
  GraphicsContext::OnCreated();
  Log::Info(std::string("[Window] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(window->_width) + "x" +
            std::to_string(window->_height) + ", " +
            (window->_multisamples > 1 ? std::to_string(window->_multisamples) + " samples per pixel"
                                       : std::string("no multisampling")));
  return window;
}

// The order matters: the multisampled target goes while the GL context still exists, then the
// context, then the window it belongs to, and last this window's hold on video.
Window::~Window() {
  if (g_current == this) {
    g_current = nullptr;
    GraphicsContext::OnDestroyed();
  }
  _multisampleTarget.reset();
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(_window, &_width, &_height);
  // Falls back to the window size when the drawable reports an empty one.
  if (_width < 1 || _height < 1) SDL_GetWindowSize(_window, &_width, &_height);
  Screen::SetSize(_width, _height);
  // If the target cannot follow the new size, drawing goes on without multisampling, straight to
  // the window's framebuffer 0.
  if (_multisampleTarget && !_multisampleTarget->Resize(_width, _height)) {
    _multisampleTarget.reset();
    _multisamples = 1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void Window::PumpEvents(Scene& scene) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      _closeRequested = true;
      scene.SendApplicationQuit();
      scene.RequestQuit();
    } else if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          scene.SendApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          scene.SendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag pairs the notifications: a second minimise sends no second pause, and
          // maximising a window that was not minimised sends no resume.
          if (!_minimized) scene.SendApplicationPause(true);
          _minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (_minimized) scene.SendApplicationPause(false);
          _minimized = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          RefreshSize();
          break;
        default:
          break;
      }
    } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
      SetFullscreen(!_fullscreen);
    }
    // Listeners may remove themselves while called: iterate over a copy.
    auto listeners = _listeners;
    // Runs after the window's own handling, so on a size change listeners already see the new
    // size.
    for (auto& l : listeners) l.call(e);
  }
}

int Window::AddEventListener(EventListener listener) {
  // Ids count upwards and are not reused, so removing an old id cannot hit a newer listener.
  int id = _nextListenerId++;
  _listeners.push_back({id, std::move(listener)});
  return id;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

PixelBuffer Window::ReadPixels() const {
  if (_multisampleTarget) return _multisampleTarget->ReadPixels();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Reads the back buffer, so call it before Present: a swap leaves that buffer's contents
  // undefined.
  glReadBuffer(GL_BACK);
  return engine::ReadPixels(_width, _height);
}

void Window::Present() {
  if (_multisampleTarget) _multisampleTarget->ResolveToBackBuffer();
  SDL_GL_SwapWindow(_window);
}

void Window::SetFullscreen(bool fullscreen) {
  if (_settings.offscreen || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[Window] Fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  // Updated only after SDL accepts the switch, so a failed one can be tried again.
  _fullscreen = fullscreen;
  RefreshSize();
}

}  // namespace engine
