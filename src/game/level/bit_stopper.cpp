/*
 * Frees a held bit when another tagged bit hits it: it is reparented through GameController, then
 * made non-kinematic so that physics drives it.
 */
#include "game/level/bit_stopper.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

void BitStopper::Awake() { _rb = GetComponent<engine::Rigidbody>(); }

// Re-enabling arms the bit again, so one that is reused can break loose once more.
void BitStopper::OnEnable() { _movedOnce = false; }

void BitStopper::OnCollisionEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(PluxoConstants::PluxoObjectTag)) return;
  if (_movedOnce || !gameObject().activeInHierarchy()) return;
  const engine::Transform* parent = transform().parent();
  // A bit parked in the pool or already loose stays as it is.
  if (parent && (parent->gameObject().name == PoolkeepName || parent->gameObject().name == KilledAnimRootName)) return;
  auto* body = _rb.get();
  if (!body || !body->isKinematic()) return;
  _movedOnce = true;
  if (auto* game = GameController::Instance) game->MoveBitToKilledAnimationRoot(transform());
  body->SetIsKinematic(false);
}

}  // namespace pluxo
