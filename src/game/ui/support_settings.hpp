#pragma once

#include <string>
#include <string_view>

namespace pluxo {

// Where players' comments go, from the settings asset "SupportSettings":
//   {"SupportMailAddress": "..."}
struct SupportSettings {
  static constexpr const char* AssetPath = "SupportSettings";

  std::string SupportMailAddress;

  // A missing or malformed asset, or an address that is not a plain mail address, is logged and
  // leaves the address empty, so that no mail is composed.
  static SupportSettings Load();
  static SupportSettings Parse(std::string_view json);
};

}  // namespace pluxo
