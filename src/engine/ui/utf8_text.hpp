#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Characters (code points) of well-formed UTF-8.
size_t CodePointCount(std::string_view utf8);
// Byte offset of character `index` of well-formed UTF-8; the length past its last character.
size_t ByteOffsetOfCodePoint(std::string_view utf8, size_t index);
// The first `count` characters of well-formed UTF-8.
std::string_view FirstCodePoints(std::string_view utf8, size_t count);
// Typed text made fit for a text field: malformed bytes become U+FFFD, '\r' and other control
// characters go, a tab becomes a space, and a line break stays only when `keepNewlines`.
std::string CleanTypedText(std::string_view utf8, bool keepNewlines);

}  // namespace engine
