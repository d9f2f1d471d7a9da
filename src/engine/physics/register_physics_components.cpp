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
      .Property("center", static_cast<Vector3 (T::*)() const>(&Collider::center),
                static_cast<void (T::*)(Vector3)>(&Collider::SetCenter))
      .Property("isTrigger", static_cast<bool (T::*)() const>(&Collider::isTrigger),
                static_cast<void (T::*)(bool)>(&Collider::SetIsTrigger));
}
}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  if (registry.Find("Rigidbody")) return;
  registry.Register<Rigidbody>("Rigidbody")
      .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
      .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
      .Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions)
      .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
      .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
      .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  RegisterCollider<BoxCollider>(registry, "BoxCollider").Property("size", &BoxCollider::size, &BoxCollider::SetSize);
  RegisterCollider<SphereCollider>(registry, "SphereCollider")
      .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
  RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace engine
