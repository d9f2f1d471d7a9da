#pragma once
// Private: Bullet's collision configuration with the pair algorithms that keep small bodies stable.

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

// Capsule pairs use the generic convex test with extra perturbed queries, so a capsule lying on a
// face gets a full contact patch in one step and does not slowly sink. Other pairs keep Bullet's
// defaults: perturbing spheres makes them creep.
class CollisionConfiguration final : public btDefaultCollisionConfiguration {
 public:
  CollisionConfiguration() : _capsuleConvex(m_pdSolver) {
    _capsuleConvex.m_numPerturbationIterations = 3;
    _capsuleConvex.m_minimumPointsPerturbationThreshold = 3;
  }

  btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int type0, int type1) override {
    const bool capsule = type0 == CAPSULE_SHAPE_PROXYTYPE || type1 == CAPSULE_SHAPE_PROXYTYPE;
    if (capsule && btBroadphaseProxy::isConvex(type0) && btBroadphaseProxy::isConvex(type1)) return &_capsuleConvex;
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(type0, type1);
  }

 private:
  btConvexConvexAlgorithm::CreateFunc _capsuleConvex;
};

}  // namespace engine::physics_internal
