#pragma once

#include <string>

#include "engine/math/vector.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

struct Bitmap;

// The edges of a sprite that a sliced image keeps unscaled, in sprite pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;

  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

// A named picture inside an atlas page: its texture coordinates and its size in pixels.
struct Sprite {
  std::string name;
  const Bitmap* atlas = nullptr;
  Rect uv;  // texture coordinates, v = 0 at the top row of the atlas
  Vector2 size;
  SpriteBorder border;
};

}  // namespace engine
