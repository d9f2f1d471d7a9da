#include "engine/physics/register_physics_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {
// The shared collider fields, seen as members of the concrete collider type.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(ComponentRegistry& registry, std::string name) {
  return registry.Register<T>(std::move(name))
      .Field("center", static_cast<Vector3 T::*>(&Collider::center))
      .Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
}
}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  if (registry.Find("Rigidbody")) return;
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("detectCollisions", &Rigidbody::detectCollisions)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag);
  RegisterCollider<BoxCollider>(registry, "BoxCollider").Field("size", &BoxCollider::size);
  RegisterCollider<SphereCollider>(registry, "SphereCollider").Field("radius", &SphereCollider::radius);
  RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
