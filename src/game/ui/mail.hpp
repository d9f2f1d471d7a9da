#pragma once

#include <string>

#include "engine/scene/component.hpp"

namespace pluxo {

// Sends mails through the platform's mail composer, and receives the composer's result.
class Mail : public engine::Component {
 public:
  // On the device through the native mail plugin; elsewhere as a "mailto:" link with the subject
  // and body percent-encoded, through the link opener. False (logged) when it could not be handed
  // over.
  static bool SendMail(const std::string& email, const std::string& subject, const std::string& body);
  // The composer's result code as text ("-1", "2", ...); nothing follows from it.
  void OnMailFinished(const std::string& result);
};

}  // namespace pluxo
