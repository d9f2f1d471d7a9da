/*
 * Turns the settings asset into a KestroSettings, field by field, so that one bad entry leaves the
 * others usable. Failure is reported through the log and empty values rather than to the caller.
 */
#include "game/bootstrap/kestro_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"

namespace pluxo {

namespace {

void ReadText(const nlohmann::json& data, const char* field, std::string& out) {
  auto it = data.find(field);
  if (it != data.end() && it->is_string()) {
    out = it->get<std::string>();
    return;
  }
  engine::Log::Warning(std::string("[KestroSettings] ") + field + " is missing or not text; it stays empty");
}

}  // namespace

KestroSettings KestroSettings::Parse(std::string_view json) {
  KestroSettings settings;
  // With exceptions turned off, malformed text yields a discarded value, which the object check
  // below also catches.
  const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
  if (!data.is_object()) {
    engine::Log::Error("[KestroSettings] The settings are not a JSON object; every SDK setting stays empty");
    return settings;
  }
  ReadText(data, "SocialAppId", settings.SocialAppId);
  ReadText(data, "AttributionKey", settings.AttributionKey);
  const auto videoAds = data.find("VideoAds");
  // An absent section is passed on as a JSON null, leaving VideoAdsSettings::Parse to handle it.
  settings.VideoAds = VideoAdsSettings::Parse(videoAds != data.end() ? *videoAds : nlohmann::json());
  return settings;
}

KestroSettings KestroSettings::Load() {
  auto text = engine::AssetDatabase::Instance().LoadText(AssetPath);
  if (!text) return {};
  return Parse(*text);
}

}  // namespace pluxo
