#pragma once

#include "engine/math/vector.hpp"

namespace pluxo {

// Authoring guides of a piece at world position `p`: a red line along its extent
// (p + (0, 0.02, ±length / 2)) and, for a trigger piece, a cyan line from p + (0, 0.02, 0)
// to p + (0, 0.02, -triggerDistance) where the trigger fires.
void DrawPieceGuideLines(engine::Vector3 p, float length, bool isTrigger, float triggerDistance);

}  // namespace pluxo
