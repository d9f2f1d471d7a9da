/*
 * Holds the log's two helpers: one switches the animator on or off, the other replaces both
 * material slots in one assignment.
 */
#include "game/character/log_gameplay_type.hpp"

namespace pluxo {

void LogGameplayType::SetAnimating(bool animating) {
  if (auto* animator = Animator.get()) animator->SetEnabled(animating);
}

void LogGameplayType::SetMaterials(const std::shared_ptr<engine::Material>& body,
                                   const std::shared_ptr<engine::Material>& spikes) {
  if (auto* renderer = MeshRenderer.get()) renderer->sharedMaterials = {body, spikes};
}

}  // namespace pluxo
