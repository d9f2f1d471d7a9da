/*
 * Keeps a log buffer for the life of the component and shows it in an ImGui window. Awake creates
 * and starts the buffer, Update flips the visibility from a key or touch, and Draw filters the
 * lines and lists them. Enabling and disabling only change the scene registry; the buffer is
 * stopped in OnDestroy.
 */
#include "engine/ui/device_console.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/input/input.hpp"

namespace engine {

// The registry holds plain pointers, so the entry has to be gone before the object is.
DeviceConsole::~DeviceConsole() { SceneRegistry<DeviceConsole>::Remove(*this, _slot); }

void DeviceConsole::Awake() {
  // maxLines is read once, here, and raised to at least 1; changing it later does not resize the
  // buffer.
  _buffer = std::make_unique<LogBuffer>(static_cast<size_t>(std::max(1, maxLines)));
  _buffer->Start();
}

void DeviceConsole::OnEnable() { SceneRegistry<DeviceConsole>::Add(*this, _slot); }
void DeviceConsole::OnDisable() { SceneRegistry<DeviceConsole>::Remove(*this, _slot); }

void DeviceConsole::OnDestroy() {
  if (_buffer) _buffer->Stop();
}

void DeviceConsole::Update() {
  bool toggle = toggleKey != KeyCode::None && Input::GetKeyDown(toggleKey);
  // On a phone: the third finger going down toggles.
  if (Input::touchCount() == ToggleFingers) {
    // Needs a finger that went down this frame, so holding three fingers still does not toggle
    // again.
    int began = 0;
    for (const Touch& t : Input::touches()) began += t.phase == TouchPhase::Began;
    toggle = toggle || began > 0;
  }
  if (toggle) visible = !visible;
}

void DeviceConsole::Draw() {
  if (!_buffer || !visible) return;
  // The style belongs to the ImGui context, not to a window, so each console sets its own before
  // drawing.
  if (dark)
    ImGui::StyleColorsDark();
  else
    ImGui::StyleColorsLight();
  ImGuiIO& io = ImGui::GetIO();
  // Readable on a phone: the default font is made for a desktop screen about 960 px tall.
  io.FontGlobalScale = std::max(1.0f, io.DisplaySize.y / 960.0f);
  ImGui::SetNextWindowPos({0, 0}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({io.DisplaySize.x, io.DisplaySize.y * 0.5f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.9f);
  // One window per console, even when two consoles were added (the part after ## is the id).
  char title[48];
  std::snprintf(title, sizeof title, "Console##%p", static_cast<void*>(this));
  // ImGui wants End after every Begin, even when Begin returns false for a collapsed window.
  if (!ImGui::Begin(title, &visible)) {
    ImGui::End();
    return;
  }
  ImGui::SetNextItemWidth(io.DisplaySize.x * 0.3f);
  // True only on an edit, so a filter text set from code stays until the user types.
  if (ImGui::InputText("Filter", _filterText, sizeof _filterText)) filter.text = _filterText;
  ImGui::SameLine();
  ImGui::Checkbox("Info", &filter.info);
  ImGui::SameLine();
  ImGui::Checkbox("Warning", &filter.warning);
  ImGui::SameLine();
  ImGui::Checkbox("Error", &filter.error);
  ImGui::SameLine();
  if (ImGui::Button("Clear")) _buffer->Clear();
  ImGui::Separator();

  ImGui::BeginChild("Lines", {0, 0}, false, ImGuiWindowFlags_HorizontalScrollbar);
  // Measured before this frame's lines are submitted, so their growth does not look like the user
  // scrolling up.
  bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1;
  for (const LogBuffer::Line& line : _buffer->Lines(filter)) {
    ImVec4 colour = line.level == LogLevel::Error     ? ImVec4(1.0f, 0.42f, 0.42f, 1)
                    : line.level == LogLevel::Warning ? ImVec4(1.0f, 0.85f, 0.35f, 1)
                                                      : ImVec4(0.85f, 0.85f, 0.85f, 1);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(LogLevelName(line.level));
    ImGui::SameLine(80);
    ImGui::TextUnformatted(line.text.c_str(), line.text.c_str() + line.text.size());
    ImGui::PopStyleColor();
  }
  // Follow new lines while the list is scrolled to the bottom.
  uint64_t newest = _buffer->lastSequence();
  if (newest != _shownSequence && atBottom) ImGui::SetScrollHereY(1.0f);
  _shownSequence = newest;
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace engine
