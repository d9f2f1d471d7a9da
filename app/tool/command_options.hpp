#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace tool {

// Removes "NAME VALUE" from `args` and returns VALUE; nothing when absent. A trailing NAME
// without a value sets `missingValue`.
inline std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                             bool& missingValue) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) {
      missingValue = true;
      return std::nullopt;
    }
    std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return value;
  }
  return std::nullopt;
}

inline bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == name) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

// The whole text as a decimal int, or nothing.
inline std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace tool
