/*
 * Reads the API level through the native bridge and turns a missing value or a std::exception into
 * 0.
 */
#include "game/native/android_version.hpp"

#include "engine/core/log.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo::KestroNative {

int AndroidVersion::SDK_INT() {
  std::optional<int> level;
  try {
    level = PlatformServices::Native().StaticIntField(versionInfo, "SDK_INT");
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[AndroidVersion] SDK_INT failed: ") + e.what());
  }
  // After an exception level is still empty, so that path logs here a second time.
  if (!level) {
    engine::Log::Warning("[AndroidVersion] SDK_INT could not be read; 0 is used");
    return 0;
  }
  return *level;
}

}  // namespace pluxo::KestroNative
