/*
 * Chooses which rigidbody a push acts on, searching below the object only when it is off the wall
 * layer.
 */
#include "game/animate/push_body.hpp"

#include "game/shared/pluxo_constants.hpp"

namespace pluxo::Animate {

engine::Rigidbody* FindPushBody(engine::SceneObject& own) {
  if (own.layer() == PluxoConstants::LayerWall) return own.GetComponent<engine::Rigidbody>();
  return own.GetComponentInChildren<engine::Rigidbody>();
}

}  // namespace pluxo::Animate
