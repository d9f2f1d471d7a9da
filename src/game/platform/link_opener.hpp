#pragma once

#include <optional>
#include <string>

#include "game/platform/app_link.hpp"

namespace pluxo {

// The platform's facility that opens a link: the store page in the store, a mail link in the
// mail composer. A failure is an answer, never an exception.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the platform opened it; otherwise false, with one log line saying why.
  bool Open(const AppLink& link);

 protected:
  // Nothing when the platform opened it, else the reason it could not.
  virtual std::optional<std::string> OpenOnPlatform(const AppLink& link) = 0;
};

}  // namespace pluxo
