#pragma once

#include <string>

namespace pluxo::KestroNative {

// The native mail plugin: opens the device's e-mail composer through a chooser.
class MailPlugin {
 public:
  static constexpr const char* AndroidClassName = "com.mycompany.mail.Plugin";
  static constexpr const char* ChooserTitle = "Send via...";

  // Calls the plugin's static "sendMail" with the address, subject, body and chooser title.
  // False when the call failed; the failure is logged without the mail's texts.
  static bool SendMail(const std::string& email, const std::string& subject, const std::string& body);
};

}  // namespace pluxo::KestroNative
