/*
 * Checks and makes GUIDs in text form, with no state kept between calls.
 */
#include "game/platform/guid_text.hpp"

#include <array>
#include <cstdint>
#include <random>

namespace pluxo {

namespace {

// Indexes count the hyphens too: the first follows 8 digits, and each group of 4 puts the next one
// 5 further on.
constexpr std::array<size_t, 4> HyphenPositions = {8, 13, 18, 23};

bool IsHyphenPosition(size_t i) {
  for (size_t position : HyphenPositions)
    if (i == position) return true;
  return false;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

bool IsGuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (IsHyphenPosition(i) ? text[i] != '-' : !IsHexDigit(text[i])) return false;
  return true;
}

std::string NewRandomGuid() {
  std::random_device source;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = source();
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // Only the high half of the byte is replaced, so 0xb7 becomes 0x47 and the third group starts
  // with 4.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  constexpr const char* Digits = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Here i counts bytes of two digits each: the hyphen before byte 4 lands at character 8.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += Digits[bytes[i] >> 4];
    text += Digits[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace pluxo
