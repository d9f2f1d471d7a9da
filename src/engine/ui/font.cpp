/*
 * Loads TrueType files through stb_truetype and packs their glyphs into one atlas as distance
 * fields. Get finds a font by name and caches the outcome, Load reads the file and scales the
 * metrics, and GetGlyph renders a character on first use and keeps it. Render fills the atlas in
 * rows from a moving pen and raises the atlas version whenever pixels change. DecodeUtf8 stands
 * apart and turns text into code points.
 */
#include "engine/ui/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr int AtlasSize = 1024;
constexpr const char* SystemFontFolder = "/usr/share/fonts/truetype/dejavu";

bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

// Defined here because deleting _info needs the full stbtt_fontinfo type, which the header only
// declares.
Font::~Font() = default;

Font* Font::Get(std::string_view name) {
  // Owns the fonts until the program ends, so returned pointers stay valid; std::less<> allows
  // lookup by string_view without building a string.
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  std::unique_ptr<Font> font;
  if (!IsPlainName(name)) {
    Log::Error("[Font] Refusing font name \"" + std::string(name) + "\": not a plain file name");
  } else {
    std::string file = std::string(name) + ".ttf";
    std::filesystem::path local = AssetDatabase::Instance().root() / "fonts" / file;
    std::error_code ec;
    // With an error code, exists reports a failure as false instead of throwing, and the system
    // folder is tried.
    font = Load(std::filesystem::exists(local, ec) ? local : std::filesystem::path(SystemFontFolder) / file);
  }
  // A failed name is remembered too, so it is reported once.
  Font* result = font.get();
  cache.emplace(std::string(name), std::move(font));
  return result;
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("[Font] Cannot open " + path.string());
    return nullptr;
  }
  std::unique_ptr<Font> f(new Font());
  // stb_truetype keeps a pointer into these bytes, so _data must stay unchanged as long as _info
  // is used.
  f->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  f->_info = std::make_unique<stbtt_fontinfo>();
  int offset = f->_data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->_data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(f->_info.get(), f->_data.data(), offset)) {
    Log::Error("[Font] " + path.string() + " is not a TrueType font");
    return nullptr;
  }
  f->_scale = stbtt_ScaleForPixelHeight(f->_info.get(), BaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(f->_info.get(), &ascent, &descent, &gap);
  f->_ascent = static_cast<float>(ascent) * f->_scale;
  f->_descent = static_cast<float>(descent) * f->_scale;
  f->_lineGap = static_cast<float>(gap) * f->_scale;
  f->_atlas.Resize(AtlasSize, AtlasSize, 1);
  return f;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
  auto it = _glyphs.find(codepoint);
  // Blank and undrawn glyphs are cached as well. References into an unordered_map survive later
  // inserts, so a returned glyph stays valid.
  if (it == _glyphs.end()) it = _glyphs.emplace(codepoint, Render(codepoint)).first;
  return it->second;
}

Font::Glyph Font::Render(uint32_t codepoint) {
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(_info.get(), static_cast<int>(codepoint), &advance, &bearing);
  g.advance = static_cast<float>(advance) * _scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline lies at value 128 and each pixel of distance changes it by 128 / 6, about 21.3, so
  // the field fades to 0 six pixels outside, where the padding ends.
  unsigned char* sdf = stbtt_GetCodepointSDF(_info.get(), _scale, static_cast<int>(codepoint), SdfPadding, 128,
                                             128.0f / SdfPadding, &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // blank glyph such as a space
  // Starts a new row when the glyph does not fit: with the pen at 1000 and w = 30, 1031 exceeds
  // 1024. The 1 pixel gaps keep neighbours from bleeding in when the atlas is filtered.
  if (_penX + w + 1 > AtlasSize) {
    _penX = 1;
    _penY += _shelfHeight + 1;
    _shelfHeight = 0;
  }
  if (_penY + h + 1 > AtlasSize) {
    if (!_atlasFullLogged) Log::Error("[Font] Glyph atlas is full; further characters are not drawn");
    _atlasFullLogged = true;
    stbtt_FreeSDF(sdf, nullptr);
    // The advance is already set, so text keeps its spacing around the missing character.
    return g;
  }
  for (int row = 0; row < h; ++row)
    std::copy_n(sdf + row * w, w, _atlas.pixels.begin() + static_cast<ptrdiff_t>(_penY + row) * AtlasSize + _penX);
  stbtt_FreeSDF(sdf, nullptr);
  ++_atlas.version;
  // stb gives yoff downwards from the baseline to the bitmap's top, while the plane has y up. With
  // yoff = -35 and h = 40 the bottom edge is at -5.
  g.plane = {static_cast<float>(xoff), static_cast<float>(-(yoff + h)), static_cast<float>(w), static_cast<float>(h)};
  g.uv = {static_cast<float>(_penX) / AtlasSize, static_cast<float>(_penY) / AtlasSize,
          static_cast<float>(w) / AtlasSize, static_cast<float>(h) / AtlasSize};
  g.hasBitmap = true;
  _penX += w + 1;
  _shelfHeight = std::max(_shelfHeight, h);
  return g;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(_info.get(), static_cast<int>(left), static_cast<int>(right))) *
         _scale;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t cp = byte;
    if (byte >= 0x80) {
      // The high bits of the lead byte give the number of bytes that follow; a stray continuation
      // byte matches none of the cases.
      if ((byte >> 5) == 6) {
        extra = 1, cp = byte & 0x1F;
      } else if ((byte >> 4) == 14) {
        extra = 2, cp = byte & 0x0F;
      } else if ((byte >> 3) == 30) {
        extra = 3, cp = byte & 0x07;
      } else {
        out.push_back(0xFFFD);
        ++i;
        continue;
      }
    }
    // A sequence cut off by the end of the text fails here, before anything past the end is read.
    bool ok = i + extra < text.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      ok = (next & 0xC0) == 0x80;
      // Each byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a valid character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine
