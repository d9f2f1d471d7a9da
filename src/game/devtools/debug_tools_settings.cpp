/*
 * Reads the allowed device identifiers from JSON. Load fetches the asset's text and hands it to
 * Parse, which keeps the valid entries in their order; a missing asset or unusable structure gives
 * an empty list.
 */
#include "game/devtools/debug_tools_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "game/platform/guid_text.hpp"

namespace pluxo {

DebugToolsSettings DebugToolsSettings::Parse(std::string_view json) {
  DebugToolsSettings settings;
  // With exceptions turned off, malformed text yields a discarded value. That is not an object, so
  // it ends in the error below instead of a throw.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  const auto ids = data.is_object() ? data.find("AllowedIds") : data.end();
  if (!data.is_object() || ids == data.end() || !ids->is_array()) {
    engine::Log::Error("[DebugTools] The settings hold no list AllowedIds; no device is allowed");
    return settings;
  }
  for (size_t i = 0; i < ids->size(); ++i) {
    const nlohmann::json& entry = (*ids)[i];
    if (entry.is_string() && IsGuidText(entry.get<std::string>())) {
      settings.AllowedIds.push_back(entry.get<std::string>());
      continue;
    }
    engine::Log::Warning("[DebugTools] AllowedIds entry " + std::to_string(i) + " " + entry.dump() +
                         " is not an identifier in GUID form; skipped");
  }
  return settings;
}

DebugToolsSettings DebugToolsSettings::Load() {
  auto text = engine::AssetDatabase::Instance().LoadText(AssetPath);
  if (!text) return {};
  return Parse(*text);
}

}  // namespace pluxo
