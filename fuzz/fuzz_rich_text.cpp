// Rich-text labels: any text parses and lays out without a crash; parsing never invents
// characters (the text it keeps is a subsequence of the input); every quad is finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ui/font.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text_layout.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto elements = engine::ParseRichText(text);
  size_t at = 0;
  for (const auto& e : elements) {
    for (char c : e.text) {
      at = text.find(c, at);
      if (at == std::string::npos) std::abort();
      ++at;
    }
  }
  static engine::Font* font = engine::Font::Get(engine::Font::DefaultName);
  engine::TextLayoutSettings settings;
  settings.font = font;
  settings.fontSize = 36;
  settings.rect = {-150, -100, 300, 200};
  settings.spriteSheet = "Default";
  auto layout = engine::LayoutRichText(elements, settings);
  for (const auto& q : layout.quads)
    if (!std::isfinite(q.quad.x) || !std::isfinite(q.quad.y) || !std::isfinite(q.quad.width)) std::abort();
  return 0;
}
