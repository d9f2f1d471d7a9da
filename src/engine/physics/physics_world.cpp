#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_lines.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_geometry.hpp"
#include "engine/physics/collision_configuration.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_internal.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/scene_settings.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using physics_internal::BodyRecord;
using physics_internal::ColliderSnapshot;
using physics_internal::FromBullet;
using physics_internal::FromBulletUnscaled;
using physics_internal::ObjectName;
using physics_internal::RecordOf;
using physics_internal::ToBullet;
using physics_internal::ToBulletUnscaled;
using physics_internal::UnitScale;
using Kind = BodyRecord::Kind;

namespace {

constexpr int AllFilter = btBroadphaseProxy::AllFilter;

bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Which object pairs the broadphase lets through: the layer matrix, then the body rules
// (no pairs inside one body; static-static and kinematic-static pairs only for triggers).
struct PairFilter final : btOverlapFilterCallback {
  std::array<uint32_t, SceneSettings::LayerCount> collides{};

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const BodyRecord* a = RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyRecord* b = RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;  // query objects
    if (!((collides[static_cast<size_t>(a->layer)] >> b->layer) & 1u)) return false;
    if (a->Owner() && a->Owner() == b->Owner()) return false;
    if (!Detects(*a) || !Detects(*b)) return false;
    if (a->IsDynamic() || b->IsDynamic()) return true;
    const bool trigger = a->kind == Kind::Trigger || b->kind == Kind::Trigger;
    return trigger && (a->Owner() || b->Owner());
  }

  static bool Detects(const BodyRecord& r) {
    return r.kind == Kind::Body ? r.detectCollisions : r.kind == Kind::Trigger ? r.ownerDetect : true;
  }
};

// Nearest hit on the masked layers; remembers the compound child that was hit.
struct MaskedClosestRay final : btCollisionWorld::ClosestRayResultCallback {
  MaskedClosestRay(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), layerMask(static_cast<uint32_t>(mask)) {}
  uint32_t layerMask;
  int childIndex = -1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const BodyRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return r && ((layerMask >> r->layer) & 1u);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
};

// Collects the colliders of the broadphase leaves that touch a sphere.
struct SphereOverlap final : btDbvt::ICollide {
  Vector3 center;
  float radius = 0;
  uint32_t layerMask = 0;
  Collider** buffer = nullptr;
  int capacity = 0;
  int count = 0;

  void Test(Collider* c) {
    if (count >= capacity || !c || c->IsDestroyed()) return;
    if (!((layerMask >> c->gameObject().layer()) & 1u)) return;
    for (int i = 0; i < count; ++i)
      if (buffer[i] == c) return;
    if (physics_internal::OverlapsSphere(*c, center, radius)) buffer[count++] = c;
  }
  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    const BodyRecord* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!r) return;
    if (r->kind == Kind::Body)
      for (Collider* c : r->colliders) Test(c);
    else
      Test(r->collider);
  }
};

}  // namespace

namespace physics_internal {

Collider* BodyRecord::ColliderAt(int childIndex) const {
  if (kind != Kind::Body) return collider;
  if (colliders.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size()))
    return colliders[static_cast<size_t>(childIndex)];
  return colliders.front();
}

std::string ObjectName(const Collider& c) { return "\"" + c.gameObject().name + "\""; }
std::string ObjectName(const Rigidbody& rb) { return "\"" + rb.gameObject().name + "\""; }

}  // namespace physics_internal

struct PhysicsWorld::Impl {
  physics_internal::CollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  physics_internal::ContactTracker contacts;
  std::vector<std::unique_ptr<BodyRecord>> records;
  std::vector<Collider*> pendingColliders;
  std::vector<BodyRecord*> nestedWrites;
  std::vector<Collider*> reparented;
  mutable btNodeStack queryStack;
  Vector3 gravity{0, DefaultGravity, 0};
  uint64_t nextColliderId = 1;
  uint32_t settingsVersion = ~0u;
  bool adopted = false;
  float step = 0.02f;

  Impl() {
    world.setGravity(ToBullet(gravity));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    queryStack.reserve(1024);
    nestedWrites.reserve(64);
  }
  ~Impl() {
    for (auto& r : records) RemoveFromWorld(*r);
  }

  // Records.
  BodyRecord& NewRecord(Kind kind) {
    auto owned = std::make_unique<BodyRecord>();
    owned->kind = kind;
    owned->index = records.size();
    records.push_back(std::move(owned));
    return *records.back();
  }
  void DeleteRecord(BodyRecord& r) {
    RemoveFromWorld(r);
    size_t i = r.index;
    std::swap(records[i], records.back());
    records[i]->index = i;
    records.pop_back();
  }
  void AddToWorld(BodyRecord& r) {
    if (r.inWorld || !r.object) return;
    if (btRigidBody* body = r.body())
      world.addRigidBody(body, AllFilter, AllFilter);
    else
      world.addCollisionObject(r.object.get(), AllFilter, AllFilter);
    r.inWorld = true;
  }
  void RemoveFromWorld(BodyRecord& r) {
    if (!r.inWorld) return;
    if (btRigidBody* body = r.body())
      world.removeRigidBody(body);
    else
      world.removeCollisionObject(r.object.get());
    r.inWorld = false;
  }
  // Re-adding drops the object's pairs, so the filter sees changed layers or body kinds.
  // A dynamic body wakes: what held it up may no longer touch it.
  void Refilter(BodyRecord& r) {
    if (!r.inWorld) return;
    RemoveFromWorld(r);
    AddToWorld(r);
    if (r.IsDynamic()) r.object->activate(true);
  }

  static Rigidbody* OwnerOf(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->_registered) return rb;
    return nullptr;
  }

  void Attach(Collider& c) {
    if (c._record || !c._registered) return;
    Rigidbody* owner = OwnerOf(c);
    if (!c.isTrigger() && owner && owner->_record) {
      BodyRecord& body = *owner->_record;
      body.colliders.push_back(&c);
      body.snapshots.emplace_back();
      body.shapeDirty = true;
      c._record = &body;
      return;
    }
    BodyRecord& r = NewRecord(c.isTrigger() ? Kind::Trigger : Kind::Static);
    r.collider = &c;
    r.rigidbody = c.isTrigger() ? owner : nullptr;
    r.poseSource = &c.transform();
    r.layer = c.gameObject().layer();
    r.ownerDetect = owner ? owner->detectCollisions() : true;
    r.snapshots.emplace_back();
    c._record = &r;
  }

  void Detach(Collider& c) {
    BodyRecord* r = c._record;
    c._record = nullptr;
    if (!r) return;
    if (r->kind == Kind::Body) {
      auto it = std::find(r->colliders.begin(), r->colliders.end(), &c);
      if (it != r->colliders.end()) {
        r->snapshots.erase(r->snapshots.begin() + (it - r->colliders.begin()));
        r->colliders.erase(it);
        r->shapeDirty = true;
      }
    } else {
      DeleteRecord(*r);
    }
  }

  // Colliders whose place in the hierarchy now puts them under another body (or none), or
  // whose trigger flag no longer fits the kind of their record.
  void ReattachReparented() {
    reparented.clear();
    for (auto& owned : records) {
      BodyRecord& r = *owned;
      if (r.kind == Kind::Body) {
        for (Collider* c : r.colliders)
          if (c->isTrigger() || (&c->transform() != r.poseSource && OwnerOf(*c) != r.rigidbody))
            reparented.push_back(c);
      } else if (r.collider->isTrigger() != (r.kind == Kind::Trigger) ||
                 (r.poseApplied && r.poseSource->poseVersion() != r.appliedPoseVersion &&
                  OwnerOf(*r.collider) != r.rigidbody)) {
        reparented.push_back(r.collider);
      }
    }
    for (Collider* c : reparented) {
      Detach(*c);
      pendingColliders.push_back(c);
    }
  }

  void ProcessPendingColliders() {
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
      Collider* c = pendingColliders[i];
      if (c->_registered && c->isActiveAndEnabled()) Attach(*c);
    }
    pendingColliders.clear();
  }

  // Shapes.
  // `previous` is the collider's last snapshot: while nothing but our own write-back touched the
  // record's transform, its world scale cannot have changed.
  ColliderSnapshot Snapshot(const Collider& c, const BodyRecord& r, const ColliderSnapshot& previous) const {
    const bool own = &c.transform() == r.poseSource;
    const bool untouched = own && r.poseApplied && r.poseSource->poseVersion() == r.appliedPoseVersion;
    ColliderSnapshot s =
        physics_internal::TakeSnapshot(c, untouched ? previous.lossyScale : c.transform().lossyScale());
    if (r.kind == Kind::Body && !own) {
      Quaternion inverse = Quaternion::Inverse(r.poseSource->rotation());
      s.relativePosition = inverse * (c.transform().position() - r.poseSource->position());
      s.relativeRotation = inverse * c.transform().rotation();
    }
    return s;
  }

  void BuildShape(BodyRecord& r) {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    if (r.kind != Kind::Body) {
      shape = physics_internal::BuildShape(*r.collider, r.snapshots[0]);
    } else if (r.colliders.size() == 1 && &r.colliders[0]->transform() == r.poseSource &&
               r.colliders[0]->center() == Vector3::zero()) {
      shape = physics_internal::BuildShape(*r.colliders[0], r.snapshots[0]);
    } else if (r.colliders.empty()) {
      shape = std::make_unique<btEmptyShape>();
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.colliders.size()));
      for (size_t i = 0; i < r.colliders.size(); ++i) {
        const Collider& c = *r.colliders[i];
        const ColliderSnapshot& s = r.snapshots[i];
        children.push_back(physics_internal::BuildShape(c, s));
        Vector3 offset = s.relativeRotation * Vector3::Scale(c.center(), s.lossyScale);
        compound->addChildShape(ToBullet(s.relativePosition + offset, s.relativeRotation), children.back().get());
      }
      shape = std::move(compound);
    }

    if (!r.object) {
      if (r.kind == Kind::Body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(physics_internal::SleepLinearThreshold, physics_internal::SleepAngularThreshold);
        r.object = std::move(body);
      } else {
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(shape.get());
        if (r.kind == Kind::Trigger) {
          r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
          r.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
          r.object->setCollisionFlags(r.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
          r.object->setActivationState(ISLAND_SLEEPING);
        }
      }
      r.object->setUserPointer(&r);
    } else {
      RemoveFromWorld(r);
      r.object->setCollisionShape(shape.get());
    }
    r.shape = std::move(shape);
    r.childShapes = std::move(children);
    r.shapeDirty = false;
    if (r.kind == Kind::Body) ApplyMassAndKind(r);
    AddToWorld(r);
  }

  // Mass, inertia, kinematic flags and continuous collision of a body from its applied settings.
  void ApplyMassAndKind(BodyRecord& r) {
    btRigidBody* body = r.body();
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.kinematic) {
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setCcdMotionThreshold(0);
    } else {
      body->setCollisionFlags(flags);
      btVector3 inertia(1, 1, 1);
      if (r.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        r.shape->calculateLocalInertia(r.mass, inertia);
      else
        inertia *= r.mass;
      body->setMassProps(r.mass, inertia);
      body->updateInertiaTensor();
      body->forceActivationState(ACTIVE_TAG);
      body->setDeactivationTime(0);
      physics_internal::ConfigureContinuousCollision(*body, *r.shape);
    }
    ApplyGravity(r);
  }

  void ApplyGravity(BodyRecord& r) {
    btRigidBody* body = r.body();
    int flags = body->getFlags();
    if (r.useGravity && !r.kinematic) {
      body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(world.getGravity());
    } else {
      body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
  }

  // Per-step sync: component state into Bullet.
  static float SafeMass(const Rigidbody& rb) {
    if (std::isfinite(rb.mass()) && rb.mass() > 0) return rb.mass();
    Log::Warning("[Physics] " + ObjectName(rb) + ": mass " + std::to_string(rb.mass()) +
                 " is not positive on a dynamic body; using 1");
    return 1.0f;
  }
  static float SafeDrag(float drag, const Rigidbody& rb, const char* what) {
    if (std::isfinite(drag) && drag >= 0) return drag;
    Log::Warning("[Physics] " + ObjectName(rb) + ": " + what + " " + std::to_string(drag) + " is invalid; using 0");
    return 0.0f;
  }

  bool PoseFromTransform(const BodyRecord& r, btTransform& out) const {
    const Transform& t = *r.poseSource;
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (r.kind != Kind::Body) p = physics_internal::WorldCenter(*r.collider);
    if (!p.IsFinite() || !q.IsFinite()) return false;
    out = ToBullet(p, q.normalized());
    return true;
  }

  void WarnBadPose(const BodyRecord& r) const {
    Log::Warning("[Physics] \"" + r.poseSource->gameObject().name +
                 "\": position or rotation is not finite; keeping its last pose");
  }

  void SyncShapes(BodyRecord& r) {
    if (r.kind == Kind::Body) {
      for (size_t i = 0; i < r.colliders.size(); ++i) {
        ColliderSnapshot s = Snapshot(*r.colliders[i], r, r.snapshots[i]);
        if (!(s == r.snapshots[i])) {
          r.snapshots[i] = s;
          r.shapeDirty = true;
        }
      }
    } else {
      ColliderSnapshot s = Snapshot(*r.collider, r, r.snapshots[0]);
      if (!(s == r.snapshots[0])) {
        r.snapshots[0] = s;
        r.shapeDirty = true;
      }
    }
  }

  void SyncBodySettings(BodyRecord& r) {
    Rigidbody& rb = *r.rigidbody;
    btRigidBody* body = r.body();
    if (rb.isKinematic() != r.kinematic) {
      r.kinematic = rb.isKinematic();
      RemoveFromWorld(r);
      if (!r.kinematic) {
        r.mass = SafeMass(rb);
        r.requestedMass = rb.mass();
      }
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      ApplyMassAndKind(r);
      AddToWorld(r);
    }
    if (!r.kinematic && !physics_internal::SameFloat(rb.mass(), r.requestedMass)) {
      r.requestedMass = rb.mass();
      float m = SafeMass(rb);
      if (m != r.mass) {
        r.mass = m;
        ApplyMassAndKind(r);
      }
    }
    if (rb.useGravity() != r.useGravity) {
      r.useGravity = rb.useGravity();
      ApplyGravity(r);
      // A body that fell asleep hovering must wake to feel its new gravity.
      if (!r.kinematic) body->activate(true);
    }
    if (!physics_internal::SameFloat(rb.drag(), r.drag) ||
        !physics_internal::SameFloat(rb.angularDrag(), r.angularDrag)) {
      r.drag = rb.drag();
      r.angularDrag = rb.angularDrag();
      body->setDamping(physics_internal::DampingFor(SafeDrag(rb.drag(), rb, "drag"), step),
                       physics_internal::DampingFor(SafeDrag(rb.angularDrag(), rb, "angularDrag"), step));
    }
    if (rb.detectCollisions() != r.detectCollisions) {
      r.detectCollisions = rb.detectCollisions();
      r.filterDirty = true;
    }
  }

  void SyncPose(BodyRecord& r) {
    const Transform& t = *r.poseSource;
    const bool moved = !r.poseApplied || t.poseVersion() != r.appliedPoseVersion;
    btRigidBody* body = r.body();
    if (body && r.kinematic) {
      if (!moved) {
        if (r.kinematicMoved) {
          body->setLinearVelocity(btVector3(0, 0, 0));
          body->setAngularVelocity(btVector3(0, 0, 0));
          r.kinematicMoved = false;
        }
        return;
      }
      btTransform target;
      r.appliedPoseVersion = t.poseVersion();
      if (!PoseFromTransform(r, target)) {
        WarnBadPose(r);
        return;
      }
      btVector3 linear(0, 0, 0), angular(0, 0, 0);
      if (r.poseApplied) btTransformUtil::calculateVelocity(body->getWorldTransform(), target, step, linear, angular);
      body->setLinearVelocity(linear);
      body->setAngularVelocity(angular);
      body->setInterpolationWorldTransform(body->getWorldTransform());
      body->setWorldTransform(target);
      r.lastGoodPose = target;
      r.poseApplied = true;
      r.kinematicMoved = true;
      return;
    }
    if (!moved) return;
    btTransform target;
    if (!PoseFromTransform(r, target)) {
      WarnBadPose(r);
      if (body) WritePose(r);  // put the body's own pose back on the transform
      r.appliedPoseVersion = t.poseVersion();
      return;
    }
    r.appliedPoseVersion = t.poseVersion();
    r.poseApplied = true;
    r.lastGoodPose = target;
    r.object->setWorldTransform(target);
    r.object->setInterpolationWorldTransform(target);
    if (body) {
      body->activate(true);
    } else if (r.inWorld) {
      world.updateSingleAabb(r.object.get());
      if (r.kind == Kind::Static) WakeTouching(r);
    }
  }

  // A moved static collider wakes the bodies resting on it.
  void WakeTouching(BodyRecord& r) {
    btBroadphaseProxy* own = r.object->getBroadphaseHandle();
    if (!own) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphaseProxy* other = pairs[i].m_pProxy0 == own   ? pairs[i].m_pProxy1
                                 : pairs[i].m_pProxy1 == own ? pairs[i].m_pProxy0
                                                             : nullptr;
      if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
    }
  }

  void ApplyForces(BodyRecord& r) {
    Rigidbody& rb = *r.rigidbody;
    if (!rb._hasPendingForce) return;
    btRigidBody* body = r.body();
    if (!r.kinematic) {
      Vector3 dv = (rb._pendingForce / r.mass + rb._pendingAcceleration) * step + rb._pendingImpulse / r.mass +
                   rb._pendingVelocityChange;
      if (dv != Vector3::zero()) {
        body->setLinearVelocity(body->getLinearVelocity() + ToBullet(dv));
        body->activate(true);
      }
    }
    rb._pendingForce = rb._pendingAcceleration = rb._pendingImpulse = rb._pendingVelocityChange = Vector3::zero();
    rb._hasPendingForce = false;
  }

  void SyncRecord(BodyRecord& r) {
    if (r.kind == Kind::Body) {
      Transform* parent = r.poseSource->parent();
      if (parent != r.appliedParent || !r.poseApplied) UpdateNesting(r);
    }
    SyncShapes(r);
    const bool fresh = !r.object;
    if (r.shapeDirty) {
      if (fresh && r.kind == Kind::Body) {
        Rigidbody& rb = *r.rigidbody;
        r.kinematic = rb.isKinematic();
        r.mass = r.kinematic ? (std::isfinite(rb.mass()) && rb.mass() > 0 ? rb.mass() : 1.0f) : SafeMass(rb);
        r.requestedMass = rb.mass();
        r.useGravity = rb.useGravity();
        r.detectCollisions = rb.detectCollisions();
        r.layer = rb.gameObject().layer();
      }
      BuildShape(r);
      if (fresh && r.kind == Kind::Body) {
        Rigidbody& rb = *r.rigidbody;
        r.drag = rb.drag();
        r.angularDrag = rb.angularDrag();
        r.body()->setDamping(physics_internal::DampingFor(SafeDrag(rb.drag(), rb, "drag"), step),
                             physics_internal::DampingFor(SafeDrag(rb.angularDrag(), rb, "angularDrag"), step));
      }
    }
    const int layer = r.kind == Kind::Body ? r.rigidbody->gameObject().layer() : r.collider->gameObject().layer();
    if (layer != r.layer) {
      r.layer = layer;
      r.filterDirty = true;
    }
    if (r.kind == Kind::Trigger) {
      bool detect = r.rigidbody ? r.rigidbody->detectCollisions() : true;
      if (detect != r.ownerDetect) {
        r.ownerDetect = detect;
        r.filterDirty = true;
      }
    }
    if (r.kind == Kind::Body) SyncBodySettings(r);
    SyncPose(r);
    if (fresh && r.kind == Kind::Body && !r.kinematic) HandOverVelocity(r);
    if (r.filterDirty) {
      Refilter(r);
      r.filterDirty = false;
    }
    if (r.kind == Kind::Body) {
      ApplyForces(r);
      r.activeBeforeStep = r.body()->isActive();
    }
  }

  // Velocity set on the component before the body existed.
  static void HandOverVelocity(BodyRecord& r) {
    Rigidbody& rb = *r.rigidbody;
    r.body()->setLinearVelocity(ToBullet(rb._velocity));
    r.body()->setAngularVelocity(ToBulletUnscaled(rb._angularVelocity));
  }

  void UpdateNesting(BodyRecord& r) {
    r.appliedParent = r.poseSource->parent();
    r.nested = false;
    r.depth = 0;
    for (const Transform* t = r.appliedParent; t; t = t->parent()) {
      ++r.depth;
      if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->_registered) r.nested = true;
    }
  }

  // Post-step: Bullet state back into the transforms.
  void WritePose(BodyRecord& r) {
    btRigidBody* body = r.body();
    const btTransform& t = body->getWorldTransform();
    r.poseSource->SetPositionAndRotation(FromBullet(t.getOrigin()), FromBullet(t.getRotation()));
  }

  void CheckFinite(BodyRecord& r) {
    btRigidBody* body = r.body();
    if (Finite(body->getWorldTransform()) && Finite(body->getLinearVelocity()) && Finite(body->getAngularVelocity())) {
      r.lastGoodPose = body->getWorldTransform();
      return;
    }
    Log::Warning("[Physics] " + ObjectName(*r.rigidbody) + ": simulation produced a non-finite state; reset to rest");
    body->setWorldTransform(r.lastGoodPose);
    body->setInterpolationWorldTransform(r.lastGoodPose);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
  }

  void WriteBack() {
    nestedWrites.clear();
    for (auto& owned : records) {
      BodyRecord& r = *owned;
      if (!r.IsDynamic() || !r.inWorld) continue;
      if (r.nested) {
        nestedWrites.push_back(&r);
        continue;
      }
      if (!r.activeBeforeStep && !r.body()->isActive()) continue;
      CheckFinite(r);
      WritePose(r);
      r.appliedPoseVersion = r.poseSource->poseVersion();
    }
    if (nestedWrites.empty()) return;
    std::stable_sort(nestedWrites.begin(), nestedWrites.end(),
                     [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    for (BodyRecord* r : nestedWrites) {
      CheckFinite(*r);
      WritePose(*r);
    }
    // Writing a parent moves its children's transforms; record every version once all are written.
    for (auto& owned : records)
      if (owned->IsDynamic() && owned->inWorld && owned->poseApplied)
        owned->appliedPoseVersion = owned->poseSource->poseVersion();
  }

  // Damping is per step length; a new fixed step needs it recomputed.
  void ReapplyDamping() {
    for (auto& r : records)
      if (r->kind == Kind::Body && r->object)
        r->body()->setDamping(physics_internal::DampingFor(r->drag, step),
                              physics_internal::DampingFor(r->angularDrag, step));
  }

  void RefreshSettings() {
    const SceneSettings& settings = SceneSettings::Current();
    if (settings.version() == settingsVersion) return;
    settingsVersion = settings.version();
    for (int i = 0; i < SceneSettings::LayerCount; ++i)
      filter.collides[static_cast<size_t>(i)] = settings.CollisionMask(i);
    for (auto& r : records) Refilter(*r);
  }

  void Adopt(Scene& scene, PhysicsWorld& self) {
    adopted = true;
    for (Rigidbody* rb : scene.FindObjectsOfType<Rigidbody>())
      if (!rb->_registered && rb->isActiveAndEnabled()) self.RigidbodyEnabled(*rb);
    for (Collider* c : scene.FindObjectsOfType<Collider>())
      if (!c->_registered && c->isActiveAndEnabled()) self.ColliderEnabled(*c);
  }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : _impl->records) {
    if (r->rigidbody && r->kind == Kind::Body) {
      r->rigidbody->_record = nullptr;
      r->rigidbody->_registered = false;
    }
    if (r->collider) {
      r->collider->_record = nullptr;
      r->collider->_registered = false;
    }
    for (Collider* c : r->colliders) {
      c->_record = nullptr;
      c->_registered = false;
    }
  }
  for (Collider* c : _impl->pendingColliders) c->_registered = false;
}

Vector3 PhysicsWorld::gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!g.IsFinite()) {
    Log::Warning("[Physics] Gravity is not finite; keeping the current gravity");
    return;
  }
  _impl->gravity = g;
  _impl->world.setGravity(ToBullet(g));
  for (auto& r : _impl->records)
    if (r->kind == Kind::Body && r->object) {
      _impl->ApplyGravity(*r);
      r->body()->activate(true);
    }
}

int PhysicsWorld::objectCount() const { return static_cast<int>(_impl->records.size()); }

void PhysicsWorld::ColliderEnabled(Collider& c) {
  if (c._registered) return;
  c._registered = true;
  c._physicsId = _impl->nextColliderId++;
  _impl->pendingColliders.push_back(&c);
}

void PhysicsWorld::ColliderDisabled(Collider& c) {
  if (!c._registered) return;
  _impl->Detach(c);
  std::erase(_impl->pendingColliders, &c);
  _impl->contacts.Forget(c._physicsId);
  c._registered = false;
  c._physicsId = 0;
}

void PhysicsWorld::RigidbodyEnabled(Rigidbody& rb) {
  if (rb._registered) return;
  rb._registered = true;
  BodyRecord& r = _impl->NewRecord(Kind::Body);
  r.rigidbody = &rb;
  r.poseSource = &rb.transform();
  r.layer = rb.gameObject().layer();
  rb._record = &r;
  // Colliders below that belonged to a body further up, or were static, now belong here.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>()) {
    if (!c->_registered || !c->_record) continue;
    if (Impl::OwnerOf(*c) == (c->_record->kind == Kind::Static ? nullptr : c->_record->rigidbody)) continue;
    _impl->Detach(*c);
    _impl->pendingColliders.push_back(c);
  }
}

void PhysicsWorld::RigidbodyDisabled(Rigidbody& rb) {
  if (!rb._registered) return;
  BodyRecord* r = rb._record;
  rb._registered = false;
  rb._record = nullptr;
  if (r) {
    if (r->object && r->inWorld) {
      rb._velocity = FromBullet(r->body()->getLinearVelocity());
      rb._angularVelocity = FromBulletUnscaled(r->body()->getAngularVelocity());
    }
    std::vector<Collider*> orphans = r->colliders;
    for (Collider* c : orphans) c->_record = nullptr;
    r->colliders.clear();
    _impl->DeleteRecord(*r);
    for (Collider* c : orphans) _impl->pendingColliders.push_back(c);
  }
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
    if (c->_record && c->_record->kind == Kind::Trigger && c->_record->rigidbody == &rb) {
      _impl->Detach(*c);
      _impl->pendingColliders.push_back(c);
    }
}

void PhysicsWorld::OnPhysicsStep(Scene& scene, float stepSeconds) {
  Impl& m = *_impl;
  if (!m.adopted) m.Adopt(scene, *this);
  if (std::isfinite(stepSeconds) && stepSeconds > 0 && stepSeconds != m.step) {
    m.step = stepSeconds;
    m.ReapplyDamping();
  }
  m.RefreshSettings();
  m.ReattachReparented();
  m.ProcessPendingColliders();
  for (size_t i = 0; i < m.records.size(); ++i) m.SyncRecord(*m.records[i]);
  m.world.stepSimulation(m.step, 0);
  m.WriteBack();
  m.contacts.Collect(m.dispatcher);
  m.contacts.Dispatch();
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, int layerMask) const {
  if (!buffer || capacity <= 0) return 0;
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
    Log::Warning("[Physics] OverlapSphere with a non-finite centre or a bad radius; no results");
    return 0;
  }
  SphereOverlap query;
  query.center = center;
  query.radius = radius;
  query.layerMask = static_cast<uint32_t>(layerMask);
  query.buffer = buffer;
  query.capacity = capacity;
  btDbvtVolume volume = btDbvtVolume::FromCR(ToBullet(center), radius * UnitScale);
  for (const btDbvt& tree : _impl->broadphase.m_sets)
    if (tree.m_root) tree.collideTVNoStackAlloc(tree.m_root, volume, _impl->queryStack, query);
  return query.count;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask) const {
  constexpr float Longest = 1e5f;
  Vector3 dir = direction.normalized();
  if (!origin.IsFinite() || !dir.IsFinite() || dir == Vector3::zero() || std::isnan(maxDistance)) {
    Log::Warning("[Physics] Raycast with a non-finite origin or direction; no hit");
    return false;
  }
  float length = std::clamp(maxDistance, 0.0f, Longest);
  if (length <= 0) return false;
  btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);
  MaskedClosestRay ray(from, to, layerMask);
  _impl->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const BodyRecord* r = RecordOf(ray.m_collisionObject);
  if (!r) return false;
  hit.point = FromBullet(ray.m_hitPointWorld);
  hit.normal = FromBulletUnscaled(ray.m_hitNormalWorld.normalized());
  hit.distance = ray.m_closestHitFraction * length;
  hit.collider = r->ColliderAt(ray.childIndex);
  hit.rigidbody = r->kind == Kind::Body ? r->rigidbody : (r->kind == Kind::Trigger ? r->rigidbody : nullptr);
  return true;
}

void PhysicsWorld::OnRender(Scene& /*scene*/) {
  if (!DebugLines::enabled()) return;
  const Color staticColor(0.6f, 0.6f, 0.6f), dynamicColor(0.2f, 1.0f, 0.3f), sleepingColor(0.2f, 0.5f, 1.0f),
      kinematicColor(1.0f, 0.85f, 0.2f), triggerColor(1.0f, 0.3f, 1.0f);
  for (auto& r : _impl->records) {
    switch (r->kind) {
      case Kind::Static:
        physics_internal::DrawOutline(*r->collider, staticColor);
        break;
      case Kind::Trigger:
        physics_internal::DrawOutline(*r->collider, triggerColor);
        break;
      case Kind::Body: {
        Color color = r->kinematic                          ? kinematicColor
                      : r->object && !r->body()->isActive() ? sleepingColor
                                                            : dynamicColor;
        for (Collider* c : r->colliders) physics_internal::DrawOutline(*c, color);
        break;
      }
    }
  }
}

}  // namespace engine
