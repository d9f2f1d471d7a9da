#pragma once
// Private: Bullet's dynamics world, listing the bodies that moved in a step.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

// At the end of its step Bullet visits every awake body to hand it its new pose; this world
// collects them instead, so writing poses back costs what moved, not what exists. A body that
// fell asleep in the step did not move in it (Bullet stops integrating it first).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher& dispatcher, btBroadphaseInterface& broadphase, btConstraintSolver& solver,
                btCollisionConfiguration& configuration)
      : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {
    _moved.reserve(1024);
  }

  void synchronizeMotionStates() override {
    _moved.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isActive() && !body->isStaticOrKinematicObject()) _moved.push_back(body);
    }
  }

  // Awake dynamic bodies after the last step, in the world's order.
  const std::vector<btRigidBody*>& moved() const { return _moved; }

 private:
  std::vector<btRigidBody*> _moved;
};

}  // namespace engine::physics_internal
