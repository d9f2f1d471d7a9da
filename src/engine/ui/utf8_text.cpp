/*
 * Measures, cuts and cleans UTF-8 text. Counting and cutting skip continuation bytes without
 * decoding, so they rely on well-formed input; cleaning decodes to code points, filters them and
 * encodes the rest again.
 */
#include "engine/ui/utf8_text.hpp"

#include <cstdint>
#include <vector>

#include "engine/ui/font.hpp"

namespace engine {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Picks the shortest form by range, lead byte first: U+00E9 is below 0x800 and becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  auto byte = [&out](uint32_t b) { out.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

}  // namespace

size_t CodePointCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if (!IsContinuation(c)) ++n;
  return n;
}

// For a one-byte character followed by a two-byte one, index 1 gives 1 and index 2 gives the size,
// 3.
size_t ByteOffsetOfCodePoint(std::string_view utf8, size_t index) {
  size_t seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(utf8[i])) continue;
    if (seen == index) return i;
    ++seen;
  }
  return utf8.size();
}

std::string_view FirstCodePoints(std::string_view utf8, size_t count) {
  return utf8.substr(0, ByteOffsetOfCodePoint(utf8, count));
}

std::string CleanTypedText(std::string_view utf8, bool keepNewlines) {
  std::string out;
  out.reserve(utf8.size());
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\t') cp = ' ';
    if (cp == '\n' && !keepNewlines) continue;
    // A line break that gets this far is wanted, and a tab is already a space, so neither is
    // dropped here.
    if ((cp < 0x20 && cp != '\n') || cp == 0x7F) continue;
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace engine
