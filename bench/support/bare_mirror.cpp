/*
 * Keeps a second Bullet world in step with a scene's physics objects, one twin for each.
 * SourceObjects gathers the sources, Sync finds their twins by address and makes, replaces or
 * drops them, and CopyState carries the present state over. Twins own their Bullet object but
 * borrow the source's collision shape, so they must be let go before those shapes die. Call Sync
 * before each Step, because nothing else brings the scene's state in.
 */
#include "support/bare_mirror.hpp"

#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/component_link.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_settings.hpp"
#include "engine/scene/scene.hpp"

namespace bench_support {

namespace pi = engine::physics_internal;

namespace {

// The Bullet objects of the scene's bodies and colliders, whether in the world or parked.
std::vector<const btCollisionObject*> SourceObjects(engine::Scene& scene) {
  std::vector<const btCollisionObject*> out;
  for (engine::Rigidbody* rb : scene.FindObjectsOfType<engine::Rigidbody>(true))
    if (const pi::BodyRecord* r = pi::ComponentLink::Record(*rb); r && r->object) out.push_back(r->object.get());
  // Colliders whose record is of kind Body are passed over, since the loop above gathers the
  // bodies' objects.
  for (engine::Collider* c : scene.FindObjectsOfType<engine::Collider>(true))
    if (const pi::WorldRecord* r = pi::ComponentLink::Record(*c);
        r && r->object && r->kind != pi::WorldRecord::Kind::Body)
      out.push_back(r->object.get());
  return out;
}

void CopyState(const btCollisionObject& from, btCollisionObject& to) {
  to.setWorldTransform(from.getWorldTransform());
  to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
  to.setCollisionFlags(from.getCollisionFlags());
  // Forced, because setActivationState leaves a twin in DISABLE_DEACTIVATION or DISABLE_SIMULATION
  // as it is.
  to.forceActivationState(from.getActivationState());
  to.setDeactivationTime(from.getDeactivationTime());
  to.setFriction(from.getFriction());
  to.setRestitution(from.getRestitution());
  to.setRollingFriction(from.getRollingFriction());
  to.setSpinningFriction(from.getSpinningFriction());
  to.setUserPointer(from.getUserPointer());
  const btRigidBody* source = btRigidBody::upcast(&from);
  btRigidBody* body = btRigidBody::upcast(&to);
  if (!source || !body) return;
  const btScalar inverseMass = source->getInvMass();
  // Bullet keeps the inverse mass: 0.5 turns back into mass 2, and 0 (immovable) stays 0 instead
  // of dividing by zero. Mass goes in before gravity, as setGravity multiplies the acceleration by
  // it.
  body->setMassProps(inverseMass > 0 ? 1 / inverseMass : 0, source->getLocalInertia());
  body->setFlags(source->getFlags());
  body->setGravity(source->getGravity());
  body->setDamping(source->getLinearDamping(), source->getAngularDamping());
  body->setSleepingThresholds(source->getLinearSleepingThreshold(), source->getAngularSleepingThreshold());
  body->setCcdMotionThreshold(source->getCcdMotionThreshold());
  body->setCcdSweptSphereRadius(source->getCcdSweptSphereRadius());
  body->setLinearFactor(source->getLinearFactor());
  body->setAngularFactor(source->getAngularFactor());
  body->setLinearVelocity(source->getLinearVelocity());
  body->setAngularVelocity(source->getAngularVelocity());
  body->setInterpolationLinearVelocity(source->getInterpolationLinearVelocity());
  body->setInterpolationAngularVelocity(source->getInterpolationAngularVelocity());
  // The apply calls add to the stored totals, so the twin's own are emptied first.
  body->clearForces();
  body->applyCentralForce(source->getTotalForce());
  body->applyTorque(source->getTotalTorque());
}

}  // namespace

BareMirror::BareMirror() {
  const engine::SceneSettings& settings = engine::SceneSettings::Current();
  // Layer masks are read here only; Sync does not look at the settings again.
  for (int i = 0; i < engine::SceneSettings::LayerCount; ++i)
    _filter.collides[static_cast<size_t>(i)] = settings.CollisionMask(i);
  _world.getPairCache()->setOverlapFilterCallback(&_filter);
}

// Clear must empty the world while the twins exist: _twins is declared last and so destroyed
// first, and the world's destructor visits the objects still in it.
BareMirror::~BareMirror() { Clear(); }

BareMirror::Twin BareMirror::MakeTwin(const btCollisionObject& source) const {
  Twin twin;
  twin.record = source.getUserPointer();
  twin.shape = source.getCollisionShape();
  btCollisionShape* shape = const_cast<btCollisionShape*>(twin.shape);  // shared, read only while stepping
  if (const btRigidBody* body = btRigidBody::upcast(&source)) {
    const btScalar inverseMass = body->getInvMass();
    // With no motion state, the twin takes its pose from m_startWorldTransform and reports its
    // movement to nobody.
    btRigidBody::btRigidBodyConstructionInfo info(inverseMass > 0 ? 1 / inverseMass : 0, nullptr, shape,
                                                  body->getLocalInertia());
    info.m_startWorldTransform = source.getWorldTransform();
    twin.object = std::make_unique<btRigidBody>(info);
  } else {
    twin.object = std::make_unique<btCollisionObject>();
    twin.object->setCollisionShape(shape);
  }
  return twin;
}

void BareMirror::Remove(Twin& twin) {
  // A null broadphase handle means the twin is not in the world, so parked twins may be passed
  // here too.
  if (!twin.object->getBroadphaseHandle()) return;
  if (btRigidBody* body = btRigidBody::upcast(twin.object.get()))
    _world.removeRigidBody(body);
  else
    _world.removeCollisionObject(twin.object.get());
}

void BareMirror::Sync(engine::Scene& scene) {
  if (const auto* physics = scene.GetSystem<engine::PhysicsWorld>())
    _world.setGravity(pi::ToBullet(physics->gravity()));
  // Mark and sweep: every twin starts unseen, the loop marks those whose source still exists, and
  // the last loop drops the rest.
  for (auto& [source, twin] : _twins) twin.seen = false;
  for (const btCollisionObject* source : SourceObjects(scene)) {
    auto found = _twins.find(source);
    // A twin of an object that was freed and whose memory now holds another one goes.
    if (found != _twins.end() &&
        (found->second.record != source->getUserPointer() || found->second.shape != source->getCollisionShape())) {
      Remove(found->second);
      _twins.erase(found);
      found = _twins.end();
    }
    if (found == _twins.end()) found = _twins.emplace(source, MakeTwin(*source)).first;
    Twin& twin = found->second;
    twin.seen = true;
    const btBroadphaseProxy* handle = source->getBroadphaseHandle();
    const bool inWorld = handle != nullptr;
    const bool twinInWorld = twin.object->getBroadphaseHandle() != nullptr;
    // Leaving comes before the copy and joining after it, because adding an object computes its
    // bounds from the pose and sorts bodies by their static flag.
    if (twinInWorld && !inWorld) Remove(twin);
    CopyState(*source, *twin.object);
    if (inWorld && !twinInWorld) {
      if (btRigidBody* body = btRigidBody::upcast(twin.object.get()))
        _world.addRigidBody(body, handle->m_collisionFilterGroup, handle->m_collisionFilterMask);
      else
        _world.addCollisionObject(twin.object.get(), handle->m_collisionFilterGroup, handle->m_collisionFilterMask);
    }
  }
  for (auto it = _twins.begin(); it != _twins.end();)
    if (!it->second.seen) {
      // The map's key may point to freed memory by now, so it is not dereferenced. The world lets
      // go of the object before erase frees it.
      Remove(it->second);
      it = _twins.erase(it);
    } else {
      ++it;
    }
}

void BareMirror::Clear() {
  for (auto& [source, twin] : _twins) Remove(twin);
  _twins.clear();
}

// Zero substeps makes Bullet advance once by exactly `seconds`. With its default fixed step of
// 1/60, a call of 1/120 would only store up time.
void BareMirror::Step(float seconds) { _world.stepSimulation(seconds, 0); }

}  // namespace bench_support
