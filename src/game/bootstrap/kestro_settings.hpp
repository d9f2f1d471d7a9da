#pragma once

#include <string>
#include <string_view>

#include "game/ads/video_ads_settings.hpp"

namespace pluxo {

// SDK configuration of this build: identifiers and keys, from the settings asset. The values
// are configuration and are never logged.
struct KestroSettings {
  static constexpr const char* AssetPath = "KestroSettings";

  std::string SocialAppId;
  std::string AttributionKey;
  pluxo::VideoAdsSettings VideoAds;

  // The settings asset; a missing or malformed one logs a line and gives empty settings.
  static KestroSettings Load();
  // Reads the settings from JSON text; fields that are absent or not text stay empty (logged).
  static KestroSettings Parse(std::string_view json);
};

}  // namespace pluxo
