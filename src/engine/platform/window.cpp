#include "engine/platform/window.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {
Window* g_current = nullptr;
}  // namespace

Window* Window::Current() { return g_current; }

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
  if (g_current) {
    Log::Error("[Window] A window is already open; only one is supported");
    return nullptr;
  }
  if (settings.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("[Window] Video start-up failed: ") + SDL_GetError());
    return nullptr;
  }
  // Video and the GL library stay loaded once used: drivers that are unloaded and loaded again
  // for every window leak and lose their symbols (a window per test would show that).
  static const bool videoHeld = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  if (!videoHeld) Log::Warning(std::string("[Window] GL library not held loaded: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(1, settings.width), h = std::max(1, settings.height);
  SDL_Window* sdl =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sdl) {
    Log::Error(std::string("[Window] Could not open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdl);
  if (!context) {
    Log::Error(std::string("[Window] Could not create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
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
  window->RefreshSize();
  g_current = window.get();
  GraphicsContext::OnCreated();
  Log::Info(std::string("[Window] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(window->_width) + "x" +
            std::to_string(window->_height));
  return window;
}

Window::~Window() {
  if (g_current == this) {
    g_current = nullptr;
    GraphicsContext::OnDestroyed();
  }
  if (_context) SDL_GL_DeleteContext(_context);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(_window, &_width, &_height);
  if (_width < 1 || _height < 1) SDL_GetWindowSize(_window, &_width, &_height);
  Screen::SetSize(_width, _height);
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
    for (auto& l : listeners) l.call(e);
  }
}

int Window::AddEventListener(EventListener listener) {
  int id = _nextListenerId++;
  _listeners.push_back({id, std::move(listener)});
  return id;
}

void Window::RemoveEventListener(int id) {
  std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

PixelBuffer Window::ReadPixels() const {
  PixelBuffer image;
  image.width = _width;
  image.height = _height;
  image.pixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL rows run bottom to top; images run top to bottom.
  size_t row = static_cast<size_t>(_width) * 4;
  for (int y = 0; y < _height / 2; ++y)
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(_height - 1 - y)));
  return image;
}

void Window::Present() { SDL_GL_SwapWindow(_window); }

void Window::SetFullscreen(bool fullscreen) {
  if (_settings.offscreen || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("[Window] Fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  _fullscreen = fullscreen;
  RefreshSize();
}

}  // namespace engine
