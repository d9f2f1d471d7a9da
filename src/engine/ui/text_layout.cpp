/*
 * Turns parsed rich text into positioned quads. The elements are flattened into items with pixel
 * advances, the items are grouped into lines by index range, and the lines are placed from the top
 * down, giving quads and, on request, caret stops. Items keep their order and index throughout, so
 * one index ties together line ranges, sizes and caret stops. The quads point at the font's atlas
 * and the sprites' textures, which must outlive any use of the result.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>

#include "engine/ui/font.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/sprite_library.hpp"

namespace engine {

namespace {

// One character or sprite. `source` points into the caller's element list, which is why items live
// no longer than the layout call.
struct Item {
  enum class Kind : uint8_t { Glyph, Sprite, Space, Newline };
  Kind kind = Kind::Glyph;
  uint32_t codepoint = 0;
  float size = 0;     // pixels
  float advance = 0;  // including kerning with the previous glyph
  const Sprite* sprite = nullptr;
  const RichTextElement* source = nullptr;
};

struct Line {
  size_t begin = 0, end = 0;  // items [begin, end)
  float width = 0;
  float size = 0;
};

// A sprite sits on the text like a capital letter, slightly below the baseline.
constexpr float SpriteHeightEm = 1.0f;
constexpr float SpriteDropEm = 0.15f;

// Keeps the sprite's proportions at the text's height: a 64 by 32 sprite at size 36 is 72 wide. A
// missing sprite, or one without height, gets a square.
float SpriteWidth(const Sprite* s, float size) {
  float h = size * SpriteHeightEm;
  return s && s->size.y > 0 ? h * s->size.x / s->size.y : h;
}

}  // namespace

TextLayoutResult LayoutRichText(const std::vector<RichTextElement>& elements, const TextLayoutSettings& settings) {
  TextLayoutResult result;
  Font* font = settings.font;
  // This early return leaves `caretStops` empty even when stops were asked for, so check its size
  // before indexing.
  if (!font || settings.fontSize <= 0) return result;
  const float base = Font::BaseSize;

  std::vector<Item> items;
  // Carried over from one element to the next, so two characters with just a tag between them
  // still kern. Zero means there is no neighbour to kern with.
  uint32_t previous = 0;
  for (const RichTextElement& e : elements) {
    float size = e.absoluteSize > 0 ? e.absoluteSize : settings.fontSize * e.sizeScale;
    if (e.kind == RichTextElement::Kind::Sprite) {
      const Sprite* sprite = e.spriteName.empty()
                                 ? SpriteLibrary::Instance().FromSheet(settings.spriteSheet, e.spriteIndex)
                                 : SpriteLibrary::Instance().Find(e.spriteName);
      // An unknown sprite is reported but still becomes an item: it keeps its square of room and
      // its caret stop, and draws no quad.
      if (!sprite)
        result.missingSprites.push_back(e.spriteName.empty() ? "#" + std::to_string(e.spriteIndex) : e.spriteName);
      items.push_back({Item::Kind::Sprite, 0, size, SpriteWidth(sprite, size), sprite, &e});
      previous = 0;
      continue;
    }
    for (uint32_t cp : DecodeUtf8(e.text)) {
      if (cp == '\r') continue;
      if (cp == '\n') {
        items.push_back({Item::Kind::Newline, cp, size, 0, nullptr, &e});
        previous = 0;
        continue;
      }
      float scale = size / base;
      float advance = font->GetGlyph(cp).advance * scale;
      if (previous) advance += font->Kerning(previous, cp) * scale;
      items.push_back(
          {cp == ' ' || cp == '\t' ? Item::Kind::Space : Item::Kind::Glyph, cp, size, advance, nullptr, &e});
      previous = cp;
    }
  }

  // Greedy line breaking.
  std::vector<Line> lines;
  // A negative width counts as zero; 1e30 stands for no limit.
  const float maxWidth = settings.wordWrap ? std::max(0.0f, settings.rect.width) : 1e30f;
  Line line;
  // Ends the current line before item `end` and starts the next at `nextBegin`. A '\n' passes i
  // and i + 1, so the break belongs to no line; a wrap passes the same index twice, so no item is
  // lost. Trailing spaces are left out of the width but stay in the range, where they still get
  // caret stops.
  auto closeLine = [&](size_t end, size_t nextBegin) {
    line.end = end;
    // Trailing spaces take no room.
    float w = 0, x = 0;
    for (size_t k = line.begin; k < line.end; ++k) {
      x += items[k].advance;
      if (items[k].kind != Item::Kind::Space) w = x;
    }
    line.width = w;
    lines.push_back(line);
    line = Line{nextBegin, nextBegin, 0, 0};
  };
  float x = 0;
  size_t i = 0;
  while (i < items.size()) {
    const Item& it = items[i];
    if (it.kind == Item::Kind::Newline) {
      closeLine(i, i + 1);
      x = 0;
      ++i;
      continue;
    }
    if (it.kind == Item::Kind::Space) {
      x += it.advance;
      ++i;
      continue;
    }
    // A word: glyphs and sprites up to the next space or line break.
    size_t wordEnd = i;
    float wordWidth = 0;
    while (wordEnd < items.size() &&
           (items[wordEnd].kind == Item::Kind::Glyph || items[wordEnd].kind == Item::Kind::Sprite))
      wordWidth += items[wordEnd++].advance;
    bool lineHasWord = false;
    // Leading spaces do not count as a word; otherwise a long first word after them would leave a
    // blank line behind.
    for (size_t k = line.begin; k < i; ++k) lineHasWord = lineHasWord || items[k].kind != Item::Kind::Space;
    if (x + wordWidth > maxWidth && lineHasWord) {
      closeLine(i, i);
      x = 0;
    }
    if (wordWidth > maxWidth) {
      // Too long for any line: break between characters, at least one per line.
      for (size_t k = i; k < wordEnd; ++k) {
        // With a width of 100 and characters of 30, three fit (90) and the fourth would reach 120,
        // so it opens the next line. The test on line.begin keeps a character wider than the line
        // from breaking forever onto empty lines.
        if (x + items[k].advance > maxWidth && k > line.begin) {
          closeLine(k, k);
          x = 0;
        }
        x += items[k].advance;
      }
    } else {
      x += wordWidth;
    }
    i = wordEnd;
  }
  // The last line is closed even when it is empty, so empty text has one line and text ending in
  // '\n' has an empty line after it.
  closeLine(items.size(), items.size());

  // Line sizes: the largest item on the line, or the size in force for an empty line.
  float lastSize = settings.fontSize;
  for (Line& l : lines) {
    for (size_t k = l.begin; k < l.end; ++k) l.size = std::max(l.size, items[k].size);
    // An empty line begins at the '\n' that ends it, and that item carries the size in force
    // there.
    if (l.begin < items.size() && l.size == 0) l.size = items[l.begin].size;
    if (l.size == 0) l.size = lastSize;
    lastSize = l.size;
  }

  float blockHeight = 0;
  for (const Line& l : lines) {
    blockHeight += font->lineHeight() * l.size / base;
    result.width = std::max(result.width, l.width);
  }
  result.height = blockHeight;
  result.lineCount = static_cast<int>(lines.size());

  const Rect& r = settings.rect;
  // With y from 0 to 100, a block 40 high and a fraction of 0.5, the top is 100 - 60 * 0.5 = 70. A
  // block taller than the rectangle makes the difference negative and sticks out by the same
  // fraction.
  float top = r.yMax() - (r.height - blockHeight) * VerticalFractionFromTop(settings.alignment);
  float hfrac = HorizontalFraction(settings.alignment);
  if (settings.caretStops) result.caretStops.resize(items.size() + 1);
  for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    const Line& l = lines[lineIndex];
    float scale = l.size / base;
    float baseline = top - font->ascent() * scale;
    float pen = r.xMin() + (r.width - l.width) * hfrac;
    const float lineHeight = font->lineHeight() * scale;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (settings.caretStops) result.caretStops[k] = {pen, top, lineHeight};
      float s = it.size / base;
      if (it.kind == Item::Kind::Glyph) {
        const Font::Glyph& g = font->GetGlyph(it.codepoint);
        // The advance holds the kerning with the previous glyph: apply it before drawing.
        float kern = it.advance - g.advance * s;
        if (g.hasBitmap) {
          LaidOutQuad q;
          q.quad = {pen + kern + g.plane.x * s, baseline + g.plane.y * s, g.plane.width * s, g.plane.height * s};
          q.uv = g.uv;
          q.texture = &font->atlas();
          result.quads.push_back(q);
        }
      } else if (it.kind == Item::Kind::Sprite && it.sprite) {
        LaidOutQuad q;
        q.quad = {pen, baseline - SpriteDropEm * it.size, it.advance, it.size * SpriteHeightEm};
        q.uv = it.sprite->uv;
        q.texture = it.sprite->atlas;
        q.isGlyph = false;
        q.spriteColor = it.source->spriteColor;
        q.tintWithLabel = it.source->tintWithLabel;
        result.quads.push_back(q);
      }
      pen += it.advance;
    }
    // After the line's last character: before the line break that ends it, or the text's end.
    if (settings.caretStops) {
      // The '\n' lies outside every line's range, so the loop above gave it no stop. After a wrap,
      // the next item's stop belongs to the next line instead.
      if (l.end < items.size() && items[l.end].kind == Item::Kind::Newline)
        result.caretStops[l.end] = {pen, top, lineHeight};
      if (lineIndex + 1 == lines.size()) result.caretStops[items.size()] = {pen, top, lineHeight};
    }
    top -= lineHeight;
  }
  return result;
}

}  // namespace engine
