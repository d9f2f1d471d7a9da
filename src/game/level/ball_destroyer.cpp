/*
 * Sends a tagged bit that enters the trigger to DespawnPluxoObject; colliders with another tag
 * pass through untouched.
 */
#include "game/level/ball_destroyer.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/shared/despawn_pluxo_object.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

void BallDestroyer::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(PluxoConstants::PluxoObjectTag)) DespawnPluxoObject(&other.gameObject());
}

}  // namespace pluxo
