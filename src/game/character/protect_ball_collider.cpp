/*
 * Turns the entry of a tagged object into a death, ignoring other objects. Without a game
 * controller the bit is still released to physics, but nothing is moved or reported.
 */
#include "game/character/protect_ball_collider.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

void ProtectBallCollider::Start() { _game = GameController::Instance; }

void ProtectBallCollider::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(PluxoConstants::PluxoObjectTag)) return;
  engine::Rigidbody* body = other.attachedRigidbody();
  if (body) body->SetIsKinematic(false);
  // A collider may belong to a body further up, so the body's transform is preferred.
  engine::Transform& bit = body ? body->transform() : other.transform();
  auto* game = _game.get();
  if (!game) return;
  game->MoveBitToKilledAnimationRoot(bit);
  game->Died(bit.position());
}

}  // namespace pluxo
