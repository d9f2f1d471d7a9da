#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pluxo {

// The operating system and device a browser's user-agent text names, in the form the desktop
// gives its model ("Linux x86_64", "Android 14 Pixel 7", "iPhone iOS 17.1"); nothing when the
// text names neither. Control characters are dropped, so the model stays one line of a mail.
std::optional<std::string> DeviceModelFromUserAgent(std::string_view userAgent);

}  // namespace pluxo
