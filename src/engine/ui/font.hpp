#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/bitmap.hpp"
#include "engine/ui/rect.hpp"

struct stbtt_fontinfo;

namespace engine {

// A TrueType font whose glyphs are rendered on demand as signed-distance fields into one
// atlas, so one set of glyphs stays crisp at every size. Metrics are in pixels at
// `BaseSize`; scale them by size / BaseSize.
class Font {
 public:
  static constexpr float BaseSize = 48;
  static constexpr int SdfPadding = 6;
  static constexpr const char* DefaultName = "DejaVuSans-Bold";

  struct Glyph {
    float advance = 0;
    Rect plane;  // quad relative to the pen on the baseline, y up
    Rect uv;     // in the atlas, v = 0 at the top row
    bool hasBitmap = false;
  };

  // The font called `name` ("DejaVuSans-Bold"), from assets/fonts/NAME.ttf or the system's
  // DejaVu folder; cached. nullptr, with one log line, when there is no such font. Names
  // are plain file names: anything with a path separator or ".." is refused.
  static Font* Get(std::string_view name);
  // Loads a font file; nullptr (and a log line) when it is missing or not a font.
  static std::unique_ptr<Font> Load(const std::filesystem::path& path);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const Glyph& GetGlyph(uint32_t codepoint);
  float Kerning(uint32_t left, uint32_t right) const;
  float ascent() const { return _ascent; }
  float descent() const { return _descent; }  // negative: below the baseline
  float lineGap() const { return _lineGap; }
  float lineHeight() const { return _ascent - _descent + _lineGap; }
  const Bitmap& atlas() const { return _atlas; }

 private:
  Font() = default;
  Glyph Render(uint32_t codepoint);

  std::vector<unsigned char> _data;
  std::unique_ptr<stbtt_fontinfo> _info;
  float _scale = 1;
  float _ascent = 0, _descent = 0, _lineGap = 0;
  std::unordered_map<uint32_t, Glyph> _glyphs;
  Bitmap _atlas;
  int _penX = 1, _penY = 1, _shelfHeight = 0;
  bool _atlasFullLogged = false;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
