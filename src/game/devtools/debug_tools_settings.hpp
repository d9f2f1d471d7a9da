#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pluxo {

// Configuration of the debug tools, from the settings asset "DebugToolsSettings".
struct DebugToolsSettings {
  static constexpr const char* AssetPath = "DebugToolsSettings";

  // Advertising identifiers of the test devices, in GUID form.
  std::vector<std::string> AllowedIds;

  // The settings asset; a missing or malformed one logs a line and allows no device.
  static DebugToolsSettings Load();
  // Reads the settings from JSON text; an entry that is not text in GUID form is logged and skipped.
  static DebugToolsSettings Parse(std::string_view json);
};

}  // namespace pluxo
