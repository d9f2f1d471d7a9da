#pragma once

#include <string>
#include <string_view>

namespace pluxo {

// True for the 36-character GUID form: hexadecimal digits (either case) in groups of 8, 4, 4,
// 4 and 12, joined by hyphens.
bool IsGuidText(std::string_view text);

// A random version-4 GUID in lower case, from the operating system's random source (never the
// game's seeded generator, whose sequence replays depend on).
std::string NewRandomGuid();

}  // namespace pluxo
