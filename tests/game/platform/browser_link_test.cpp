// How the browser opens each kind of link the game has: web pages and the store's page in a new
// tab, mail links through the mail handler, anything else not at all.
#include "game/platform/browser_link.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using pluxo::AppLink;
using pluxo::BrowserLink;

namespace {

struct LinkCase {
  const char* name;
  AppLink link;
  // Empty for a link the browser must not open; `url` is then not looked at.
  std::optional<BrowserLink::Way> way;
  std::string url;
};

class BrowserLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BrowserLinkTest, OpensAsItsKindSays) {
  const std::optional<BrowserLink> target = pluxo::ToBrowserLink(GetParam().link);
  // Presence is compared first, and fatally, because the lines below dereference both optionals.
  ASSERT_EQ(target.has_value(), GetParam().way.has_value());
  if (!target) return;
  EXPECT_EQ(target->way, *GetParam().way);
  EXPECT_EQ(target->url, GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Links, BrowserLinkTest,
    ::testing::Values(
        LinkCase{"Https", AppLink("https://example.com/a?b=1"), BrowserLink::Way::NewTab, "https://example.com/a?b=1"},
        LinkCase{"Http", AppLink("http://example.com/"), BrowserLink::Way::NewTab, "http://example.com/"},
        LinkCase{"StorePage", AppLink("market://details?id=com.pellvarquinto.pluxoball"), BrowserLink::Way::NewTab,
                 "https://play.google.com/store/apps/details?id=com.pellvarquinto.pluxoball"},
        LinkCase{"Mail", *AppLink::MailTo("support@example.com", "Hi there", "a&b"), BrowserLink::Way::MailHandler,
                 "mailto:support@example.com?subject=Hi%20there&body=a%26b"},
        LinkCase{"StoreSearch", AppLink("market://search?q=pluxo"), std::nullopt, ""},
        LinkCase{"Script", AppLink("javascript:alert(1)"), std::nullopt, ""},
        LinkCase{"File", AppLink("file:///etc/passwd"), std::nullopt, ""},
        LinkCase{"SchemeInCapitals", AppLink("HTTPS://example.com/"), std::nullopt, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
