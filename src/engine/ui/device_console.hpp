#pragma once

#include <memory>

#include "engine/input/key_code.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/log_buffer.hpp"
#include "engine/ui/scene_registry.hpp"

namespace engine {

// An on-device log viewer: every engine log line with its level, a text filter, level
// switches, and a scrolling list that follows new lines while it is at the bottom. It
// collects lines from its creation on; `toggleKey` on desktop, or a third finger touching
// the screen, shows and hides it.
// DeviceConsoleSystem draws it with Dear ImGui.
class DeviceConsole : public Component {
 public:
  bool visible = false;
  bool dark = true;
  int maxLines = 2000;
  KeyCode toggleKey = KeyCode::BackQuote;
  static constexpr int ToggleFingers = 3;

  ~DeviceConsole() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  LogBuffer* buffer() const { return _buffer.get(); }
  LogBuffer::Filter filter;

  // Issues the ImGui calls of the console window; needs an ImGui frame in progress.
  void Draw();

 private:
  std::unique_ptr<LogBuffer> _buffer;
  char _filterText[128] = {};
  uint64_t _shownSequence = 0;
  SceneRegistry<DeviceConsole>::Slot _slot;
};

}  // namespace engine
