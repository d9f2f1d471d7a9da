/*
 * Passes the mail to the plugin as four strings, in the order address, subject, body, chooser
 * title. A false result from the native call and a thrown std::exception both end in a logged
 * warning and a false return.
 */
#include "game/native/mail_plugin.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo::KestroNative {

bool MailPlugin::SendMail(const std::string& email, const std::string& subject, const std::string& body) {
  const std::array<NativeArgument, 4> arguments{email, subject, body, std::string(ChooserTitle)};
  try {
    if (PlatformServices::Native().CallStatic(AndroidClassName, "sendMail", arguments)) return true;
    engine::Log::Warning(std::string("[Mail] ") + AndroidClassName + ".sendMail failed");
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("[Mail] ") + AndroidClassName + ".sendMail failed: " + e.what());
  }
  return false;
}

}  // namespace pluxo::KestroNative
