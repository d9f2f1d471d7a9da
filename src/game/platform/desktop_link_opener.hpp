#pragma once

#include "game/platform/link_opener.hpp"

namespace pluxo {

// Links on the desktop: logged, then handed to SDL's URL opener (the desktop's browser or mail
// program); the link goes over as one argument, never through a shell.
class DesktopLinkOpener final : public LinkOpener {
 protected:
  std::optional<std::string> OpenOnPlatform(const AppLink& link) override;
};

}  // namespace pluxo
