#pragma once

#include <optional>
#include <string>

#include "game/platform/app_link.hpp"

namespace pluxo {

// How a browser opens a link: a web page in a new tab, a mail link through the mail handler.
struct BrowserLink {
  enum class Way { NewTab, MailHandler };
  Way way;
  std::string url;
};

// The browser's form of `link`: web and mail links as they are, a store link ("market://details?")
// as the store's web page of the same query; nothing for any other link.
std::optional<BrowserLink> ToBrowserLink(const AppLink& link);

}  // namespace pluxo
