/*
 * Tells the component registry which render and animation components exist and which of their
 * members can be set by name, and gives Animation::ClipEntry its JSON form. Each entry pairs a
 * string key with a pointer to a member. Engine types such as enums, meshes and materials have
 * their JSON conversions in render_json. Everything is registered by one function, which does its
 * work on the first call and nothing after that.
 */
#include "engine/render/register_render_components.hpp"

#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_json.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/surface_cutout.hpp"

namespace engine {

void to_json(nlohmann::json& j, const Animation::ClipEntry& e) {
  j = {{"name", e.name}, {"clip", e.clip}, {"speed", e.speed}};
}

// Name and clip are required: at() throws when either key is absent. Speed is optional, so
// {"name": "run", "clip": "a"} gives a speed of 1. nlohmann json finds this pair of functions by
// argument-dependent lookup, which works because ClipEntry belongs to a class in the engine
// namespace; keep them there.
void from_json(const nlohmann::json& j, Animation::ClipEntry& e) {
  e.name = j.at("name").get<std::string>();
  e.clip = j.at("clip").get<std::string>();
  e.speed = j.value("speed", 1.0f);
}

void RegisterRenderComponents() {
  // The flag is set before the registrations below, so a repeated or nested call returns without
  // registering a component twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  ComponentRegistry& r = ComponentRegistry::Instance();
  // The keys are what templates refer to, so changing one breaks existing data, while renaming a
  // member only needs its pointer updated here.
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth);
  r.Register<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in a template
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength)
      .Field("shadowBias", &Light::shadowBias)
      .Field("shadowNormalBias", &Light::shadowNormalBias)
      .Field("shadowDistance", &Light::shadowDistance);
  // Order matters in the materials list: RenderBatcher pairs entry i with submesh i, and a null
  // entry draws nothing.
  r.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("materials", &MeshRenderer::sharedMaterials)
      .Field("castShadows", &MeshRenderer::castShadows);
  r.Register<SpriteRenderer>("SpriteRenderer")
      .Field("texture", &SpriteRenderer::texture)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("uvMin", &SpriteRenderer::uvMin)
      .Field("uvMax", &SpriteRenderer::uvMax)
      .Field("blend", &SpriteRenderer::blend)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("texture", &ParticleSystem::texture)
      .Field("blend", &ParticleSystem::blend);
  r.Register<SurfaceCutout>("SurfaceCutout")
      .Field("surfaceMaterials", &SurfaceCutout::surfaceMaterials)
      .Field("radius", &SurfaceCutout::radius)
      .Field("rim", &SurfaceCutout::rim)
      .Field("depth", &SurfaceCutout::depth)
      .Field("fadeDepth", &SurfaceCutout::fadeDepth)
      .Field("insideColor", &SurfaceCutout::insideColor);
  // The controller key fills controllerPath, so a template gives a path here.
  r.Register<Animator>("Animator").Field("controller", &Animator::controllerPath).Field("speed", &Animator::speed);
  r.Register<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("defaultClip", &Animation::defaultClip)
      .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace engine
