/*
 * Makes the physics components known to the component registry by name, each with named properties
 * backed by a getter and a setter. Two templates add the properties that all colliders or all
 * joints share and hand back the builder, so each concrete type can chain its own after them. The
 * names are plain strings that the compiler does not check against the members, so a renamed
 * member does not change its property name.
 */
#include "engine/physics/register_physics_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {
// The shared collider fields, seen as members of the concrete collider type.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(ComponentRegistry& registry, std::string name) {
  // A pointer to a Collider member has the type of the base class, while the builder works with T.
  // The casts turn it into a member of T, which is valid because T derives from Collider, and they
  // also fix the exact signature.
  return registry.Register<T>(std::move(name))
      .Property("center", static_cast<Vector3 (T::*)() const>(&Collider::center),
                static_cast<void (T::*)(Vector3)>(&Collider::SetCenter))
      .Property("isTrigger", static_cast<bool (T::*)() const>(&Collider::isTrigger),
                static_cast<void (T::*)(bool)>(&Collider::SetIsTrigger));
}

// The shared joint fields, seen as members of the concrete joint type.
template <class T>
ComponentTypeBuilder<T> RegisterJoint(ComponentRegistry& registry, std::string name) {
  using VectorGet = Vector3 (T::*)() const;
  using VectorSet = void (T::*)(Vector3);
  // Gives each joint type the same six properties. The connected body travels as a Ref<Rigidbody>,
  // not as a bare pointer, so getter and setter must both keep that type.
  return registry.Register<T>(std::move(name))
      .Property("connectedBody", static_cast<Ref<Rigidbody> (T::*)() const>(&Joint::connectedBody),
                static_cast<void (T::*)(Ref<Rigidbody>)>(&Joint::SetConnectedBody))
      .Property("anchor", static_cast<VectorGet>(&Joint::anchor), static_cast<VectorSet>(&Joint::SetAnchor))
      .Property("axis", static_cast<VectorGet>(&Joint::axis), static_cast<VectorSet>(&Joint::SetAxis))
      .Property("autoConfigureConnectedAnchor", static_cast<bool (T::*)() const>(&Joint::autoConfigureConnectedAnchor),
                static_cast<void (T::*)(bool)>(&Joint::SetAutoConfigureConnectedAnchor))
      .Property("connectedAnchor", static_cast<VectorGet>(&Joint::connectedAnchor),
                static_cast<VectorSet>(&Joint::SetConnectedAnchor))
      .Property("enableCollision", static_cast<bool (T::*)() const>(&Joint::enableCollision),
                static_cast<void (T::*)(bool)>(&Joint::SetEnableCollision));
}
}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // Rigidbody stands for the whole set: once it is found, nothing below runs, which makes repeated
  // calls harmless. Registering it elsewhere beforehand would leave out the colliders and joints.
  if (registry.Find("Rigidbody")) return;
  // No casts are needed here, since these members are declared for Rigidbody itself.
  registry.Register<Rigidbody>("Rigidbody")
      .Property("mass", &Rigidbody::mass, &Rigidbody::SetMass)
      .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
      .Property("detectCollisions", &Rigidbody::detectCollisions, &Rigidbody::SetDetectCollisions)
      .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
      .Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag)
      .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag);
  // `size` joins the shared `center` and `isTrigger`, so a box ends up with three properties.
  RegisterCollider<BoxCollider>(registry, "BoxCollider").Property("size", &BoxCollider::size, &BoxCollider::SetSize);
  RegisterCollider<SphereCollider>(registry, "SphereCollider")
      .Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
  // Five properties in all, two shared and three of its own.
  RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
  // The limit switch and both angles are separate properties, added to the six shared ones for
  // nine in total.
  RegisterJoint<HingeJoint>(registry, "HingeJoint")
      .Property("useLimits", &HingeJoint::useLimits, &HingeJoint::SetUseLimits)
      .Property("minAngle", &HingeJoint::minAngle, &HingeJoint::SetMinAngle)
      .Property("maxAngle", &HingeJoint::maxAngle, &HingeJoint::SetMaxAngle);
  RegisterJoint<BallSocketJoint>(registry, "BallSocketJoint")
      .Property("swingAxis", &BallSocketJoint::swingAxis, &BallSocketJoint::SetSwingAxis)
      .Property("twistLimit", &BallSocketJoint::twistLimit, &BallSocketJoint::SetTwistLimit)
      .Property("swing1Limit", &BallSocketJoint::swing1Limit, &BallSocketJoint::SetSwing1Limit)
      .Property("swing2Limit", &BallSocketJoint::swing2Limit, &BallSocketJoint::SetSwing2Limit);
  // Has nothing to add to the shared joint properties, so the returned builder is dropped.
  RegisterJoint<FixedJoint>(registry, "FixedJoint");
}

}  // namespace engine
