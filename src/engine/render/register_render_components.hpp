#pragma once

namespace engine {

// Registers Camera, Light, MeshRenderer, SpriteRenderer, ParticleSystem, Animator and
// Animation with the component registry, fields by their member names. Safe to call twice.
void RegisterRenderComponents();

}  // namespace engine
