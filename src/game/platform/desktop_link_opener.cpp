/*
 * Passes the link's full text to SDL and returns SDL's error text on a non-zero result; an empty
 * optional means SDL reported no error.
 */
#include "game/platform/desktop_link_opener.hpp"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include "engine/core/log.hpp"

namespace pluxo {

std::optional<std::string> DesktopLinkOpener::OpenOnPlatform(const AppLink& link) {
  engine::Log::Info("[LinkOpener] Opening " + link.logText());
  if (SDL_OpenURL(link.text().c_str()) != 0) return std::string(SDL_GetError());
  return std::nullopt;
}

}  // namespace pluxo
