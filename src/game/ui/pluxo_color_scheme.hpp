#pragma once

#include "engine/math/color.hpp"

namespace pluxo {

// One entry of the scheme list: each field is an index into a palette of the colour controller.
struct PluxoColorScheme {
  int Background = 0;     // into BackgroundColors
  int GroundAndWall = 0;  // the same index into GroundColors and WallColors
  int Items0 = 0;         // into ItemColors
  int Items1 = 0;         // into ItemColors
};

// The colours of every bonus level; both bit materials take `Item`.
struct PluxoBonusColorScheme {
  engine::Color32 Background;
  engine::Color32 Ground;
  engine::Color32 Wall;
  engine::Color32 Item;
};

}  // namespace pluxo
