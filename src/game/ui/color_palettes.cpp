/*
 * Builds the fixed colour lists and checks a scheme's indices against them. A scheme holds
 * positions in these lists, not colours, so their order matters: moving an entry recolours the
 * schemes that point at it. IndexOutside reports the first bad index in words fit for a log line,
 * and is to be asked before the indices are used.
 */
#include "game/ui/color_palettes.hpp"

#include <cstdint>
#include <initializer_list>

#include "game/shared/collection_extensions.hpp"

namespace pluxo {

namespace {

std::vector<engine::Color32> FromRgba(std::initializer_list<uint32_t> values) {
  std::vector<engine::Color32> colors;
  colors.reserve(values.size());
  for (uint32_t rgba : values) colors.push_back(CollectionExtensions::IntColor(rgba));
  return colors;
}

// The sign is tested before the cast, since -1 as size_t would be a huge number.
bool Inside(int index, const std::vector<engine::Color32>& palette) {
  return index >= 0 && static_cast<size_t>(index) < palette.size();
}

// The size becomes an int before 1 is taken off, so an empty palette reads (0..-1) and not a
// wrapped number.
std::string Outside(const char* field, int index, const char* paletteName,
                    const std::vector<engine::Color32>& palette) {
  return std::string(field) + " " + std::to_string(index) + " is outside " + paletteName + " (0.." +
         std::to_string(static_cast<int>(palette.size()) - 1) + ")";
}

}  // namespace

ColorPalettes ColorPalettes::Standard() {
  ColorPalettes palettes;
  // Ground and wall have 11 entries each because one index serves both; adding to one list means
  // adding to the other.
  palettes.GroundColors = FromRgba({0x263048FF, 0x4E3E76FF, 0x082126FF, 0x01203FFF, 0x6A0C22FF, 0x1D1D1DFF, 0xE0E0E0FF,
                                    0x80AB7FFF, 0xF4CB89FF, 0xFF43D9FF, 0xDD1E2BFF});
  palettes.WallColors = FromRgba({0x58668AFF, 0x7E69B2FF, 0x13434DFF, 0x1A4C7EFF, 0xCD3B5DFF, 0x353535FF, 0xFFFFFFFF,
                                  0xC6D7C5FF, 0xFFE1AFFF, 0xFF78E4FF, 0xFF4350FF});
  palettes.BackgroundColors =
      FromRgba({0x105187FF, 0x880CE7FF, 0x00595CFF, 0xBF4D1CFF, 0x478193FF, 0x28FF8DFF, 0xFF007EFF});
  palettes.ItemColors =
      FromRgba({0xC178FAFF, 0x2EDB3CFF, 0xFD3D47FF, 0x14D3F1FF, 0xF1A000FF, 0xE0E0E0FF, 0xF4CB89FF, 0xFF5B00FF});
  return palettes;
}

std::optional<std::string> ColorPalettes::IndexOutside(const PluxoColorScheme& scheme) const {
  if (!Inside(scheme.Background, BackgroundColors))
    return Outside("Background", scheme.Background, "BackgroundColors", BackgroundColors);
  if (!Inside(scheme.GroundAndWall, GroundColors))
    return Outside("GroundAndWall", scheme.GroundAndWall, "GroundColors", GroundColors);
  // The same index is tested again because the wall list could be the shorter one.
  if (!Inside(scheme.GroundAndWall, WallColors))
    return Outside("GroundAndWall", scheme.GroundAndWall, "WallColors", WallColors);
  if (!Inside(scheme.Items0, ItemColors)) return Outside("Items0", scheme.Items0, "ItemColors", ItemColors);
  if (!Inside(scheme.Items1, ItemColors)) return Outside("Items1", scheme.Items1, "ItemColors", ItemColors);
  return std::nullopt;
}

}  // namespace pluxo
