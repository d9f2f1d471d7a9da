/*
 * Reads the video configuration from JSON field by field, so one bad entry does not discard the
 * others. Parse handles the two platforms through the same helper and then the separate key.
 * Whatever fails its check stays empty or absent, which the services test for before starting a
 * network.
 */
#include "game/ads/video_ads_settings.hpp"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/platform/guid_text.hpp"

namespace pluxo {

namespace {

// Ends in a dot so that names can be appended, giving paths such as VideoAds.Android.AppId.
constexpr const char* Tag = "[KestroSettings] VideoAds.";

VideoAdsSettings::Platform ReadPlatform(const nlohmann::json& section, const std::string& name) {
  VideoAdsSettings::Platform platform;
  const auto it = section.find(name);
  // The end test must come first, since the iterator may not be dereferenced there.
  if (it == section.end() || !it->is_object()) {
    engine::Log::Warning(Tag + name + " is missing or not an object; that platform shows no videos");
    return platform;
  }
  // A rejected identifier only logs; the zones below are still read.
  if (auto appId = it->find("AppId"); appId != it->end() && appId->is_string() && IsGuidText(appId->get<std::string>()))
    platform.AppId = appId->get<std::string>();
  else
    engine::Log::Warning(Tag + name + ".AppId is missing or not a GUID; that platform shows no videos");
  const auto zones = it->find("Zones");
  if (zones == it->end() || !zones->is_object()) {
    engine::Log::Warning(Tag + name + ".Zones is missing or not an object; that platform has no zones");
    return platform;
  }
  for (const auto& [zone, id] : zones->items()) {
    // The type test guards get(), which throws when the value is not a string.
    if (id.is_string() && IsGuidText(id.get<std::string>()))
      platform.Zones[zone] = id.get<std::string>();
    else
      engine::Log::Warning(Tag + name + ".Zones." + zone + " is not a GUID; the zone is left out");
  }
  return platform;
}

}  // namespace

bool IsAppKeyText(const std::string& text) {
  if (text.size() != 8) return false;
  // Either letter case passes, so 12ab34CD is accepted and 12ab34CG is not. The cast matters
  // because isxdigit() is undefined for negative char values.
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

VideoAdsSettings VideoAdsSettings::Parse(const nlohmann::json& section) {
  VideoAdsSettings settings;
  if (!section.is_object()) {
    engine::Log::Warning("[KestroSettings] VideoAds is missing or not an object; no videos are shown");
    return settings;
  }
  settings.Android = ReadPlatform(section, "Android");
  settings.Ios = ReadPlatform(section, "iOS");
  if (auto key = section.find("AltAppKey");
      key != section.end() && key->is_string() && IsAppKeyText(key->get<std::string>()))
    settings.AltAppKey = key->get<std::string>();
  else
    engine::Log::Warning(std::string(Tag) + "AltAppKey is missing or not 8 hexadecimal digits");
  return settings;
}

}  // namespace pluxo
