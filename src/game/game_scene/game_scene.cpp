/*
 * Starts the game inside a given scene: component types first, then the systems, then the object
 * template.
 */
#include "game/game_scene/game_scene.hpp"

#include "engine/assets/asset_database.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/piece_guide_lines_system.hpp"

namespace pluxo {

bool StartGameScene(engine::Scene& scene) {
  RegisterGameSceneComponents();
  // The lookup before each add keeps a second start, or a scene that already has the system, from
  // getting a duplicate.
  if (!scene.GetSystem<engine::PhysicsWorld>()) scene.AddSystem<engine::PhysicsWorld>();
  if (!scene.GetSystem<engine::TweenManager>()) scene.AddSystem<engine::TweenManager>();
  if (!scene.GetSystem<PieceGuideLinesSystem>()) scene.AddSystem<PieceGuideLinesSystem>();
  return engine::AssetDatabase::Instance().Instantiate(GameSceneTemplate) != nullptr;
}

}  // namespace pluxo
