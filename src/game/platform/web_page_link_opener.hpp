#pragma once

#include "game/platform/link_opener.hpp"

namespace pluxo {

// Links in a browser (ToBrowserLink): a web or store link opens in a new tab that cannot reach
// back into the game's page, a mail link goes to the browser's mail handler; other links are
// refused. A new tab the browser
// blocks is a failure, logged once by Open; the game goes on.
class WebPageLinkOpener final : public LinkOpener {
 protected:
  std::optional<std::string> OpenOnPlatform(const AppLink& link) override;
};

}  // namespace pluxo
