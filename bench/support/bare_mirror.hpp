#pragma once
// A bare Bullet world that holds twins of the Bullet objects of a scene's physics world, sharing
// their shapes. Before each measured step it copies in their membership, poses, velocities and
// sleep states, so that stepping it costs what Bullet alone costs for the same bodies in the
// same state: the baseline of a game frame.

#include <memory>
#include <unordered_map>

#include "engine/physics/collision_configuration.hpp"
#include "engine/physics/pair_filter.hpp"

namespace engine {
class Scene;
}

namespace bench_support {

class BareMirror {
 public:
  BareMirror();
  ~BareMirror();
  BareMirror(const BareMirror&) = delete;
  BareMirror& operator=(const BareMirror&) = delete;

  // Takes in the scene's physics objects as they are now (untimed work).
  void Sync(engine::Scene& scene);
  // Lets every twin go; to be called while the shapes they share are still alive.
  void Clear();
  void Step(float seconds);
  int objectsInWorld() const { return _world.getNumCollisionObjects(); }

 private:
  struct Twin {
    const void* record = nullptr;
    const btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionObject> object;
    bool seen = false;
  };
  Twin MakeTwin(const btCollisionObject& source) const;
  void Remove(Twin& twin);

  engine::physics_internal::CollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher{&_configuration};
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
  engine::physics_internal::PairFilter _filter;
  std::unordered_map<const btCollisionObject*, Twin> _twins;
};

}  // namespace bench_support
