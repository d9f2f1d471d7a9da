#pragma once

#include "engine/math/vector.hpp"

namespace pluxo {

// One physics step of pointer input.
struct PluxoEditorInput {
  engine::Vector3 Mouse;     // pointer position in screen pixels (z is 0)
  bool IsMouseDown = false;  // the primary button went down
  bool IsMouse = false;      // the primary button is held

  bool operator==(const PluxoEditorInput&) const = default;
};

}  // namespace pluxo
