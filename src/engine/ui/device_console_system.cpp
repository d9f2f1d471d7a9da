/*
 * Draws device consoles with Dear ImGui and owns the ImGui context it creates for them. OnRender
 * does nothing until some console is visible; then Start sets up the context and back-ends once,
 * and each later frame runs new frame, draw and render in that order. Window events reach ImGui
 * through ProcessEvent, either from the window's listener or from the owner of a bare SDL window.
 */
#include "engine/ui/device_console_system.hpp"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/gl.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/device_console.hpp"
#include "engine/ui/scene_registry.hpp"

namespace engine {

namespace {
constexpr float MinimumStepSeconds = 1e-4f;
}  // namespace

DeviceConsoleSystem::DeviceConsoleSystem(Window& window)
    : _window(&window), _sdlWindow(window.sdlWindow()), _glContext(window.glContext()) {
  // The callback captures this, so the destructor has to remove it before the object goes away.
  _listener = window.AddEventListener([this](const SDL_Event& e) { ProcessEvent(e); });
}

DeviceConsoleSystem::DeviceConsoleSystem(SDL_Window* window, void* glContext)
    : _sdlWindow(window), _glContext(glContext) {}

DeviceConsoleSystem::~DeviceConsoleSystem() {
  if (_window && _listener >= 0) _window->RemoveEventListener(_listener);
  if (_started) {
    // The back-ends keep their state in the ImGui context, so they shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
}

void DeviceConsoleSystem::ProcessEvent(const SDL_Event& event) {
  if (_started) ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DeviceConsoleSystem::Start() {
  // A failed start is final: later frames return here without trying or logging again.
  if (_started || _failed) return _started;
  if (!_sdlWindow || !_glContext || ImGui::GetCurrentContext()) {
    Log::Error("[DeviceConsole] No window for the console, or another ImGui user; the console is not drawn");
    _failed = true;
    return false;
  }
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(_sdlWindow, _glContext) || !ImGui_ImplOpenGL3_Init(ShaderVersionLine)) {
    Log::Error("[DeviceConsole] Dear ImGui back-ends did not start; the console is not drawn");
    ImGui::DestroyContext();
    _failed = true;
    return false;
  }
  _started = true;
  return true;
}

void DeviceConsoleSystem::OnRender(Scene& scene) {
  const std::vector<DeviceConsole*>& consoles = SceneRegistry<DeviceConsole>::Of(scene);
  bool anyVisible = false;
  for (DeviceConsole* c : consoles) anyVisible = anyVisible || c->visible;
  if (!anyVisible || !Start()) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The back-end's step is zero when two frames share a clock tick (a browser's coarse or
  // virtual clock), which ImGui refuses.
  ImGuiIO& io = ImGui::GetIO();
  // Written as a negated comparison so that a NaN step is replaced too.
  if (!(io.DeltaTime > 0)) io.DeltaTime = MinimumStepSeconds;
  ImGui::NewFrame();
  for (DeviceConsole* c : consoles) c->Draw();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
