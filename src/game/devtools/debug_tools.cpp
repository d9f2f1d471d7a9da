#include "game/devtools/debug_tools.hpp"

#include <algorithm>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "game/devtools/debug_tools_settings.hpp"
#include "game/platform/developer_build.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

std::vector<std::string> DebugTools::AllowedIds;

void DebugTools::Init() {
  AllowedIds = DebugToolsSettings::Load().AllowedIds;
  if (!PlatformServices::AdvertisingId().RequestAdvertisingIdentifierAsync(&DebugTools::OnAdvertisingId))
    engine::Log::Warning("Error getting adId. Platform does not support Advertising Identifiers.");
  if (DeveloperBuild::IsOn()) {
    engine::Log::Info("This is developer build. Adding debug tools.");
    AddDeviceConsole();
  }
}

void DebugTools::OnAdvertisingId(const std::string& advertisingId, bool /*trackingEnabled*/,
                                 const std::string& errorMessage) {
  if (!errorMessage.empty() || advertisingId.empty()) {
    engine::Log::Warning("Error getting adId: " + errorMessage);
    return;
  }
  // A test device's identifier is logged on purpose; any other device's never is.
  if (std::find(AllowedIds.begin(), AllowedIds.end(), advertisingId) == AllowedIds.end()) return;
  engine::Log::Info("Recognized adId, adding debug tools. " + advertisingId);
  AddDeviceConsole();
}

void DebugTools::AddDeviceConsole() {
  // A template that cannot be built is logged by the asset database; nothing was added then.
  if (!engine::AssetDatabase::Instance().Instantiate(DeviceConsoleTemplate)) return;
  engine::Log::Info("Added Device Console");
}

}  // namespace pluxo
