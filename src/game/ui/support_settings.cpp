/*
 * Reads one mail address out of a JSON settings asset. Load fetches the asset's text and hands it
 * to Parse, which also works alone on text from elsewhere. Each failure is logged and returns
 * settings with an empty address, so a caller tests the address instead of catching an error.
 */
#include "game/ui/support_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "game/platform/app_link.hpp"

namespace pluxo {

SupportSettings SupportSettings::Parse(std::string_view json) {
  SupportSettings settings;
  // With exceptions turned off, broken JSON comes back as a discarded value, which fails the
  // is_object() test just as an array or a number does.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  auto it = data.is_object() ? data.find("SupportMailAddress") : data.end();
  if (!data.is_object() || it == data.end() || !it->is_string()) {
    engine::Log::Error("[SupportSettings] No \"SupportMailAddress\" text; comments cannot be mailed");
    return settings;
  }
  std::string address = it->get<std::string>();
  if (!IsPlainMailAddress(address)) {
    // Quoted as JSON, so that whatever the text holds stays on one log line.
    engine::Log::Error("[SupportSettings] " +
                       nlohmann::json(address).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       " is not a plain mail address; comments cannot be mailed");
    return settings;
  }
  settings.SupportMailAddress = std::move(address);
  return settings;
}

SupportSettings SupportSettings::Load() {
  auto text = engine::AssetDatabase::Instance().LoadText(AssetPath);
  if (!text) {
    engine::Log::Error(std::string("[SupportSettings] The asset \"") + AssetPath +
                       "\" could not be read; comments cannot be mailed");
    return {};
  }
  return Parse(*text);
}

}  // namespace pluxo
