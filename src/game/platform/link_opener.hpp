#pragma once

#include "game/platform/app_link.hpp"

namespace pluxo {

// The platform's facility that opens a link: the store page in the store, a mail link in the
// mail composer. A failure is an answer, never an exception.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the platform could not open it.
  virtual bool Open(const AppLink& link) = 0;
};

}  // namespace pluxo
