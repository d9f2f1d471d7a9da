/*
 * Turns the platform's optional failure reason into a yes or no, logging the reason when there is
 * one.
 */
#include "game/platform/link_opener.hpp"

#include "engine/core/log.hpp"

namespace pluxo {

bool LinkOpener::Open(const AppLink& link) {
  const std::optional<std::string> failure = OpenOnPlatform(link);
  if (!failure) return true;
  engine::Log::Warning("[LinkOpener] " + link.logText() + " could not be opened: " + *failure);
  return false;
}

}  // namespace pluxo
