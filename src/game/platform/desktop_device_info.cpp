/*
 * Takes the version from a compile-time constant and the model from uname, falling back to a fixed
 * name when that call reports an error.
 */
#include "game/platform/desktop_device_info.hpp"

#include <sys/utsname.h>

#include "engine/core/log.hpp"

namespace pluxo {

std::string DesktopDeviceInfo::AppVersion() const { return PLUXO_VERSION; }

std::string DesktopDeviceInfo::DeviceModel() const {
  utsname name{};
  if (uname(&name) != 0) {
    engine::Log::Warning("[DeviceInfo] The operating system did not name the machine; the model is \"Desktop\"");
    return "Desktop";
  }
  return std::string(name.sysname) + " " + name.machine;
}

}  // namespace pluxo
