#include "game/platform/desktop_link_opener.hpp"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include "engine/core/log.hpp"

namespace pluxo {

bool DesktopLinkOpener::Open(const AppLink& link) {
  engine::Log::Info("[LinkOpener] Opening " + link.logText());
  if (SDL_OpenURL(link.text().c_str()) != 0) {
    engine::Log::Warning("[LinkOpener] " + link.logText() + " could not be opened: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace pluxo
