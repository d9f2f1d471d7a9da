/*
 * Reduces a browser's user-agent text to a short system and device name. The text is stripped of
 * control characters, the first bracketed group is split into parts, and the parts are matched
 * against known systems in a fixed order. The parts are views into the stripped text, so that text
 * has to live until the result has been built as a string of its own.
 */
#include "game/platform/user_agent_model.hpp"

#include <algorithm>
#include <vector>

namespace pluxo {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The "; "-separated parts of the first bracketed group: "(Linux; Android 14; Pixel 7)".
std::vector<std::string_view> PlatformParts(std::string_view userAgent) {
  std::vector<std::string_view> parts;
  const size_t open = userAgent.find('(');
  if (open == std::string_view::npos) return parts;
  const size_t close = userAgent.find(')', open);
  // Without a closing bracket the group runs to the end of the text.
  std::string_view group = userAgent.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
  while (!group.empty()) {
    const size_t end = group.find(';');
    if (std::string_view part = Trim(group.substr(0, end)); !part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    group.remove_prefix(end + 1);
  }
  return parts;
}

// "17_1_2" as "17.1.2".
std::string DottedVersion(std::string_view version) {
  std::string dotted(version);
  std::replace(dotted.begin(), dotted.end(), '_', '.');
  return dotted;
}

// The version after `marker` in `part` ("CPU iPhone OS 17_1 like Mac OS X", "OS "), dotted.
std::string VersionAfter(std::string_view part, std::string_view marker) {
  const size_t at = part.find(marker);
  if (at == std::string_view::npos) return {};
  // The first match counts: "CPU iPhone OS 17_1 like Mac OS X" leaves "17_1 like Mac OS X", cut at
  // the space to "17_1".
  std::string_view rest = part.substr(at + marker.size());
  return DottedVersion(rest.substr(0, rest.find(' ')));
}

std::optional<std::string> ModelOf(const std::vector<std::string_view>& parts) {
  if (parts.empty()) return std::nullopt;
  const std::string_view first = parts.front();
  for (size_t i = 0; i < parts.size(); ++i) {
    // Android goes before the Linux case below, because "Linux; Android 14; Pixel 7" holds both
    // and would otherwise give just "Linux".
    if (!StartsWith(parts[i], "Android")) continue;
    std::string model(parts[i]);
    // A "wv" part marks a web view, not a device, so the model is then the Android version alone.
    if (i + 1 < parts.size() && parts[i + 1] != "wv") {
      const std::string_view device = parts[i + 1];
      model += ' ';
      model += Trim(device.substr(0, device.find(" Build/")));
    }
    return model;
  }
  if (first == "iPhone" || first == "iPad" || first == "iPod" || first == "iPod touch") {
    const std::string version = parts.size() > 1 ? VersionAfter(parts[1], "OS ") : std::string();
    return std::string(first) + (version.empty() ? " iOS" : " iOS " + version);
  }
  if (first == "Macintosh" && parts.size() > 1) {
    std::string_view system = parts[1];
    if (StartsWith(system, "Intel ")) system.remove_prefix(6);
    // Underscores turn into dots from the first digit on: "Intel Mac OS X 10_15_7" gives "Mac OS X
    // 10.15.7".
    const size_t version = system.find_first_of("0123456789");
    if (version == std::string_view::npos) return std::string(system);
    return std::string(system.substr(0, version)) + DottedVersion(system.substr(version));
  }
  if (StartsWith(first, "Windows")) {
    const bool x64 = std::find(parts.begin(), parts.end(), std::string_view("x64")) != parts.end();
    return std::string(first) + (x64 ? " x64" : "");
  }
  // All parts are searched, as the system may come second: "X11; Linux x86_64" gives "Linux
  // x86_64".
  for (std::string_view part : parts)
    if (StartsWith(part, "Linux") || StartsWith(part, "CrOS")) return std::string(part);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DeviceModelFromUserAgent(std::string_view userAgent) {
  std::string printable;
  printable.reserve(userAgent.size());
  // The cast keeps UTF-8 bytes above 0x7f, which would compare as negative where char is signed.
  for (const char c : userAgent)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) printable += c;
  return ModelOf(PlatformParts(printable));
}

}  // namespace pluxo
