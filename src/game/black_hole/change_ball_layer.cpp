/*
 * Sets a bit's layer on both crossings of the trigger volume; the layer on leaving is a fixed
 * setting, not the one the bit came with.
 */
#include "game/black_hole/change_ball_layer.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

void ChangeBallLayer::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(PluxoConstants::PluxoObjectTag)) other.gameObject().SetLayer(LayerOnEnter);
}

void ChangeBallLayer::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().CompareTag(PluxoConstants::PluxoObjectTag)) other.gameObject().SetLayer(LayerOnExit);
}

}  // namespace pluxo
