/*
 * Draws the piece's guide lines from its authoring values, at its object's world position.
 */
#include "game/level/level_piece_creator.hpp"

#include "engine/scene/transform.hpp"
#include "game/level/piece_guide_lines.hpp"

namespace pluxo {

void LevelPieceCreator::OnDrawGizmos() {
  DrawPieceGuideLines(transform().position(), Length, IsTrigger, TriggerDistance);
}

}  // namespace pluxo
