#pragma once

namespace engine {

// Registers the UI components and their fields, so templates can build user interfaces:
// RectTransform, Canvas, CanvasGroup, Image, TextLabel, Button, RectMask, TextInputField,
// GridLayoutGroup, DeviceConsole. Sprites are written by name ("sprite": "gem_pink"); enums by their names
// ("alignment": "MiddleCenter", "imageType": "Filled", "fillMethod": "Horizontal").
// A button's clicks are bound by action name (see ClickEvent):
//   "onClick": [{"target": {"ref": "Path/To/Object"}, "action": "SettingsButton.Toggle"}]
void RegisterUiComponents();

}  // namespace engine
