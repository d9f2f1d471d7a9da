#pragma once
// Private: Bullet's collision dispatcher, telling a listener when contact manifolds come and go.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

// Bullet keeps its manifolds in one array: a new one goes at the end, and a released one's place
// is taken by the last. A listener can keep its own array in step with it.
class ManifoldListener {
 public:
  virtual void ManifoldAdded(int index) = 0;
  // Called before the manifold at `index` is freed and the last one moves into its place.
  virtual void ManifoldReleasing(int index) = 0;

 protected:
  virtual ~ManifoldListener() = default;
};

class ManifoldDispatcher final : public btCollisionDispatcher {
 public:
  ManifoldDispatcher(btCollisionConfiguration& configuration, ManifoldListener& listener)
      : btCollisionDispatcher(&configuration), _listener(listener) {}

  btPersistentManifold* getNewManifold(const btCollisionObject* body0, const btCollisionObject* body1) override {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    if (manifold) _listener.ManifoldAdded(manifold->m_index1a);
    return manifold;
  }
  void releaseManifold(btPersistentManifold* manifold) override {
    _listener.ManifoldReleasing(manifold->m_index1a);
    btCollisionDispatcher::releaseManifold(manifold);
  }

 private:
  ManifoldListener& _listener;
};

}  // namespace engine::physics_internal
