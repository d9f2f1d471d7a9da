#include "game/platform/web_page_link_opener.hpp"

#include <emscripten.h>

#include <string_view>

#include "engine/core/log.hpp"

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

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

namespace pluxo {

std::optional<std::string> WebPageLinkOpener::OpenOnPlatform(const AppLink& link) {
  const std::string& text = link.text();
  if (StartsWith(text, "mailto:")) {
    engine::Log::Info("[LinkOpener] Opening " + link.logText());
    pluxo_follow_mail_link(text.c_str());
    return std::nullopt;
  }
  if (!StartsWith(text, "https://") && !StartsWith(text, "http://"))
    return std::string("a browser opens only web and mail links here");
  engine::Log::Info("[LinkOpener] Opening " + link.logText());
  if (pluxo_open_in_new_tab(text.c_str()) == 0) return std::string("the browser blocked the new tab");
  return std::nullopt;
}

}  // namespace pluxo
