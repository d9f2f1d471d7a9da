#pragma once

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pluxo {

// The rewarded-video SDKs' configuration of this build, from the "VideoAds" section of the SDK
// settings asset: per platform the application identifier and one zone identifier per ad zone
// (GUID form), and the second SDK's application key (8 hexadecimal digits). The values are
// configuration and are never logged.
struct VideoAdsSettings {
  static constexpr const char* RewardedZone = "Rewarded";

  struct Platform {
    std::string AppId;
    // Zone name to zone identifier.
    std::map<std::string, std::string> Zones;
    bool operator==(const Platform&) const = default;
  };

  Platform Android;
  Platform Ios;
  std::string AltAppKey;

  // Reads the section; an identifier that is missing or not in its form is left out, with a log
  // line that names the field and never the value.
  static VideoAdsSettings Parse(const nlohmann::json& section);
};

// True for 8 hexadecimal digits.
bool IsAppKeyText(const std::string& text);

}  // namespace pluxo
