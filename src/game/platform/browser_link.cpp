/*
 * Decides by the link's leading text alone: the first matching prefix wins and the comparison is
 * case-sensitive.
 */
#include "game/platform/browser_link.hpp"

#include <string_view>

namespace pluxo {

namespace {

constexpr std::string_view StoreDetails = "market://details?";
constexpr std::string_view StoreDetailsPage = "https://play.google.com/store/apps/details?";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<BrowserLink> ToBrowserLink(const AppLink& link) {
  const std::string& text = link.text();
  if (StartsWith(text, "https://") || StartsWith(text, "http://")) return BrowserLink{BrowserLink::Way::NewTab, text};
  if (StartsWith(text, "mailto:")) return BrowserLink{BrowserLink::Way::MailHandler, text};
  if (StartsWith(text, StoreDetails))
    return BrowserLink{BrowserLink::Way::NewTab, std::string(StoreDetailsPage) + text.substr(StoreDetails.size())};
  return std::nullopt;
}

}  // namespace pluxo
