/*
 * Answers device questions from the build and the page: the version is a build constant, the model
 * is read from the browser's user agent on each call.
 */
#include "game/platform/web_device_info.hpp"

#include <emscripten.h>

#include "engine/core/log.hpp"
#include "game/platform/user_agent_model.hpp"

namespace {

EM_JS(int, pluxo_user_agent_size, (), { return lengthBytesUTF8(navigator.userAgent || ""); });

// Copies the user agent into `buffer` (`size` bytes with the terminating zero).
EM_JS(void, pluxo_copy_user_agent, (char* buffer, int size),
      { stringToUTF8(navigator.userAgent || "", buffer, size); });

std::string UserAgent() {
  const int size = pluxo_user_agent_size();
  if (size <= 0) return {};
  std::string text(static_cast<size_t>(size), '\0');
  // The size leaves out the terminating zero, so one more byte is passed; it lands on the string's
  // own terminator.
  pluxo_copy_user_agent(text.data(), size + 1);
  return text;
}

}  // namespace

namespace pluxo {

std::string WebDeviceInfo::AppVersion() const { return PLUXO_VERSION; }

std::string WebDeviceInfo::DeviceModel() const {
  // An empty user agent has no bracketed group and so ends in the fallback too.
  if (auto model = DeviceModelFromUserAgent(UserAgent())) return *model;
  engine::Log::Warning("[DeviceInfo] The browser's user agent names no device; the model is \"Browser\"");
  return "Browser";
}

}  // namespace pluxo
