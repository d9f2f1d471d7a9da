/*
 * Turns a piece's length and trigger distance into world-space debug lines that run along z,
 * whatever the piece's rotation, since only a position comes in.
 */
#include "game/level/piece_guide_lines.hpp"

#include "engine/core/debug_lines.hpp"
#include "engine/math/color.hpp"

namespace pluxo {

void DrawPieceGuideLines(engine::Vector3 p, float length, bool isTrigger, float triggerDistance) {
  constexpr float Lift = 0.02f;
  // A length of 2 at the origin runs from z = 1 to z = -1.
  engine::DebugLines::Add(p + engine::Vector3(0, Lift, length / 2), p + engine::Vector3(0, Lift, -length / 2),
                          engine::Color::red());
  if (isTrigger)
    engine::DebugLines::Add(p + engine::Vector3(0, Lift, 0), p + engine::Vector3(0, Lift, -triggerDistance),
                            engine::Color(0, 1, 1, 1));
}

}  // namespace pluxo
