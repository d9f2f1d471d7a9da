/*
 * Hands a mail to the native plugin on Android or, elsewhere, to the link opener as a mailto link,
 * and logs the composer's result.
 */
#include "game/ui/mail.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "game/native/mail_plugin.hpp"
#include "game/platform/app_link.hpp"
#include "game/platform/platform_services.hpp"

namespace pluxo {

bool Mail::SendMail(const std::string& email, const std::string& subject, const std::string& body) {
  if (PlatformServices::Native().IsAndroid()) return KestroNative::MailPlugin::SendMail(email, subject, body);
  std::optional<AppLink> link = AppLink::MailTo(email, subject, body);
  if (!link) {
    // Dumping the address as JSON quotes and escapes it for the log; the replace handler
    // substitutes invalid UTF-8, where the default handler would throw.
    engine::Log::Error("[Mail] " +
                       nlohmann::json(email).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       " is not a plain mail address; no mail is composed");
    return false;
  }
  return PlatformServices::Links().Open(*link);
}

void Mail::OnMailFinished(const std::string& result) {
  engine::Log::Info("[Mail] The mail composer finished with result " + result);
}

}  // namespace pluxo
