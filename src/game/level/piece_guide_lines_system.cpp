/*
 * Gathers the pieces and creators found under the scene's roots on each update and has the active
 * ones draw their own guides.
 */
#include "game/level/piece_guide_lines_system.hpp"

#include "engine/core/debug_lines.hpp"
#include "engine/scene/scene.hpp"
#include "game/level/level_piece.hpp"
#include "game/level/level_piece_creator.hpp"

namespace pluxo {

namespace {

template <class T>
void Collect(const engine::Scene& scene, std::vector<T*>& out) {
  // The vector outlives the frame, so the pointers of the last one must go before new ones are
  // gathered; clear keeps the capacity.
  out.clear();
  for (engine::Transform* root : scene.roots()) root->gameObject().GetComponentsInChildren(out);
}

}  // namespace

void PieceGuideLinesSystem::OnUpdate(engine::Scene& scene) {
  if (!engine::DebugLines::enabled()) return;
  Collect(scene, _pieces);
  Collect(scene, _creators);
  for (LevelPiece* piece : _pieces)
    if (piece->isActiveAndEnabled()) piece->OnDrawGizmos();
  for (LevelPieceCreator* creator : _creators)
    if (creator->isActiveAndEnabled()) creator->OnDrawGizmos();
}

}  // namespace pluxo
