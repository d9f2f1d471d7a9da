#include "game/platform/web_page_link_opener.hpp"

#include <emscripten.h>

#include "engine/core/log.hpp"
#include "game/platform/browser_link.hpp"

namespace {

// A blank tab first, cut off from this page, then sent to the link: unlike the "noopener"
// feature, this still tells a blocked tab (no window) from an opened one. 1 when it opened.
EM_JS(int, pluxo_open_in_new_tab, (const char* url), {
  const tab = window.open("", "_blank");
  if (!tab) return 0;
  tab.opener = null;
  tab.location.href = UTF8ToString(url);
  return 1;
});

// A mail link followed as a clicked link would be: the page stays where it is.
EM_JS(void, pluxo_follow_mail_link, (const char* url), {
  const link = document.createElement("a");
  link.href = UTF8ToString(url);
  link.rel = "noopener";
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
});

}  // namespace

namespace pluxo {

std::optional<std::string> WebPageLinkOpener::OpenOnPlatform(const AppLink& link) {
  const std::optional<BrowserLink> target = ToBrowserLink(link);
  if (!target) return std::string("a browser opens only web, store and mail links here");
  engine::Log::Info("[LinkOpener] Opening " + link.logText());
  if (target->way == BrowserLink::Way::MailHandler) {
    pluxo_follow_mail_link(target->url.c_str());
    return std::nullopt;
  }
  if (pluxo_open_in_new_tab(target->url.c_str()) == 0) return std::string("the browser blocked the new tab");
  return std::nullopt;
}

}  // namespace pluxo
