#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

// One piece of parsed rich text: a run of characters or an inline sprite, with the size
// in force at that point.
struct RichTextElement {
  enum class Kind : uint8_t { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;  // UTF-8, Text only; may hold '\n'
  // Size: `sizeScale` times the label's font size, or `absoluteSize` pixels when above 0.
  float sizeScale = 1;
  float absoluteSize = 0;
  // Sprite only: by index into the label's sprite sheet, or by name when `spriteName` is set.
  int spriteIndex = -1;
  std::string spriteName;
  // Sprite colour: a fixed colour, or the label's colour when `tintWithLabel`.
  std::optional<Color> spriteColor;
  bool tintWithLabel = false;

  bool operator==(const RichTextElement&) const = default;
};

// Parses the tags labels understand:
//   <sprite=N>  <sprite=N tint=RRGGBB>  <sprite=N color=RRGGBB>  <sprite name="NAME" tint=RRGGBB>
//   (colours as 6 or 8 hex digits, optionally after '#'; tint=1 takes the label colour)
//   <size=125%>  <size=40>  </size>
// Anything else between '<' and '>', or a '<' without '>', stays in the text as written; the
// tags among them (from '<' to '>') are added to `unknownTags` when it is given.
std::vector<RichTextElement> ParseRichText(std::string_view text, std::vector<std::string>* unknownTags = nullptr);

// Parses "RRGGBB" or "RRGGBBAA" (an optional leading '#').
std::optional<Color> ParseHexColor(std::string_view hex);

}  // namespace engine
