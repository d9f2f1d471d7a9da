#pragma once

#include <string>

#include "engine/math/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

struct Bitmap;

// A named picture inside an atlas page: its texture coordinates and its size in pixels.
struct Sprite {
  std::string name;
  const Bitmap* atlas = nullptr;
  Rect uv;  // texture coordinates, v = 0 at the top row of the atlas
  Vector2 size;
};

}  // namespace engine
