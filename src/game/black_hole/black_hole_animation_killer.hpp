#pragma once

#include "engine/physics/collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace pluxo {

// A trigger sphere of the hole: a bit that an obstacle animation still carries is set free when
// it comes this close, so the hole can pull it in.
class BlackHoleAnimationKiller : public engine::Component {
 public:
  // Where freed bits go: the level's holder of loose bits.
  engine::Ref<engine::Transform> KilledRoot;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  void SetColliderRadius(float radius);
  // Back to the radius the sphere had at creation.
  void ResetColliderRadius();
  float defaultColliderRadius() const { return _defaultColliderRadius; }

 private:
  engine::Ref<engine::SphereCollider> _collider;
  float _defaultColliderRadius = 0;
};

}  // namespace pluxo
