#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "game/ui/pluxo_color_scheme.hpp"

namespace pluxo {

// The four palettes that the entries of the scheme list index into.
struct ColorPalettes {
  std::vector<engine::Color32> GroundColors;
  std::vector<engine::Color32> WallColors;
  std::vector<engine::Color32> BackgroundColors;
  std::vector<engine::Color32> ItemColors;

  // The game's palettes.
  static ColorPalettes Standard();

  // Why `scheme` cannot be drawn with these palettes ("Items1 9 is outside ItemColors (0..7)"), or
  // nothing when every index lies inside its palette.
  std::optional<std::string> IndexOutside(const PluxoColorScheme& scheme) const;
};

}  // namespace pluxo
