#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/alignment.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {

class Font;
struct Bitmap;

struct TextLayoutSettings {
  Font* font = nullptr;
  float fontSize = 36;
  Alignment alignment = Alignment::MiddleCenter;
  bool wordWrap = true;
  Rect rect;                // the label's local rectangle
  std::string spriteSheet;  // sheet for <sprite=N>
  // Also note where a caret may stand (TextLayoutResult::caretStops).
  bool caretStops = false;
};

// Where a caret stands before one character of the text: the pen on its line, local coordinates.
struct CaretStop {
  float x = 0;
  float lineTop = 0;
  float lineHeight = 0;
};

// One quad of laid-out text: a glyph (coloured with the label) or an inline sprite.
struct LaidOutQuad {
  Rect quad;  // local coordinates
  Rect uv;    // v = 0 at the top row
  const Bitmap* texture = nullptr;
  bool isGlyph = true;
  // Sprites: a fixed colour, or the label's colour; otherwise white. The label's alpha
  // always applies.
  std::optional<Color> spriteColor;
  bool tintWithLabel = false;
};

struct TextLayoutResult {
  std::vector<LaidOutQuad> quads;
  int lineCount = 0;
  float width = 0;   // widest line
  float height = 0;  // all lines
  // Sprite tags that named no known sprite, as written ("#3" or the name).
  std::vector<std::string> missingSprites;
  // When asked for: one stop before each character of the text ('\r' aside; a sprite or a tag
  // of rich text is one character) and one after the last.
  std::vector<CaretStop> caretStops;
};

// Lays out parsed rich text in `settings.rect`: lines break at '\n' and, with word wrap, at
// spaces before a word that would cross the right edge (a word longer than the line
// breaks between characters). Each line is as tall as its largest size.
TextLayoutResult LayoutRichText(const std::vector<RichTextElement>& elements, const TextLayoutSettings& settings);

}  // namespace engine
