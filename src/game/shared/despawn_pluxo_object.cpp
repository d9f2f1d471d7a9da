/*
 * Takes an object out of play, choosing between pool and destruction by the name it bears at the
 * time of the call, so renaming a live object can change its path. Physics and tweens are settled
 * before the pool takes it.
 */
#include "game/shared/despawn_pluxo_object.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_tweens.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"

namespace pluxo {

void DespawnPluxoObject(engine::SceneObject* object) {
  if (!object || object->IsDestroyed()) return;
  engine::ObjectPool* pool = engine::ObjectPool::Instance();
  if (!pool || !pool->HasBin(object->name)) {
    object->scene().Destroy(*object);
    return;
  }
  if (auto* body = object->GetComponent<engine::Rigidbody>()) {
    body->SetIsKinematic(true);
    body->SetDetectCollisions(false);
  }
  // Tweens are keyed by the shared material, so this also stops those that another object started
  // on the same material.
  if (auto* renderer = object->GetComponent<engine::MeshRenderer>())
    if (auto material = renderer->sharedMaterial())
      if (auto* tweens = object->scene().GetSystem<engine::TweenManager>())
        tweens->Kill(engine::RenderTweens::Target(material));
  pool->Despawn(*object);
}

}  // namespace pluxo
