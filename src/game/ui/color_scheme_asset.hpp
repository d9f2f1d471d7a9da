#pragma once

#include <string_view>
#include <vector>

#include "game/ui/color_palettes.hpp"
#include "game/ui/pluxo_color_scheme.hpp"

namespace pluxo {

// The scheme list and the bonus scheme, read from a scheme asset:
//   {"Colors": [{"Background": 0, "GroundAndWall": 0, "Items0": 0, "Items1": 4}, ...],
//    "BonusLevelColorScheme": {"Background": "#RRGGBB", "Ground": ..., "Wall": ..., "Item": ...}}
// The default scheme is index 0 of every palette; the default bonus scheme takes those colours.
struct ColorSchemeAsset {
  std::vector<PluxoColorScheme> Colors;
  PluxoBonusColorScheme BonusLevelColorScheme;

  // Never fails: an entry that is not a scheme or leaves its palette is logged and becomes the
  // default scheme, a missing or empty list is the default scheme alone, and a missing or
  // malformed bonus colour keeps its default.
  static ColorSchemeAsset Parse(std::string_view json, const ColorPalettes& palettes, std::string_view source);
  // Parse of the asset's text; a missing asset is logged and gives the defaults.
  static ColorSchemeAsset Load(std::string_view assetPath, const ColorPalettes& palettes);
  static ColorSchemeAsset Defaults(const ColorPalettes& palettes);
};

}  // namespace pluxo
