#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/vector.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/scene/scene_system.hpp"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
namespace physics_internal {
struct WorldState;
}

// The rigid-body world of one scene: scene.AddSystem<PhysicsWorld>(). Each physics step it
// takes in what changed on the scene's bodies and colliders, steps the simulation, writes the
// poses of the bodies that moved to their transforms and reports trigger and contact begin/end
// to the components of both objects, in a fixed order.
class PhysicsWorld final : public SceneSystem {
 public:
  // Gravity is along y, in units/s².
  static constexpr float DefaultGravity = -9.81f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;
  void SetGravity(Vector3 g);

  // Colliders overlapping the sphere on the layers of `layerMask`, written into `buffer`
  // (at most `capacity`); returns how many. Allocates nothing.
  int OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, int layerMask = -1) const;
  // Nearest collider on `layerMask` hit by the ray within `maxDistance`.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask = -1) const;

  // Number of bodies and static or trigger objects in the simulation.
  int objectCount() const;

  void OnPhysicsStep(Scene& scene, float stepSeconds) override;
  void OnRender(Scene& scene) override;

  // Called by the components. A disabled component keeps its Bullet object for when it is
  // enabled again; a destroyed one lets it go.
  void ColliderEnabled(Collider& c);
  void ColliderDisabled(Collider& c);
  void ColliderDestroyed(Collider& c);
  void RigidbodyEnabled(Rigidbody& rb);
  void RigidbodyDisabled(Rigidbody& rb);
  void RigidbodyDestroyed(Rigidbody& rb);
  void JointEnabled(Joint& joint);
  void JointDisabled(Joint& joint);
  void JointDestroyed(Joint& joint);

 private:
  std::unique_ptr<physics_internal::WorldState> _state;
};

}  // namespace engine
