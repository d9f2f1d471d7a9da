/*
 * Runs one physics step from start to finish and owns the state it works on. Component changes
 * gather as marked records between steps; a step turns them into Bullet objects, then joints are
 * synced, Bullet advances, poses go back to the transforms, and contacts are collected and
 * reported. The order matters, as each stage reads what the one before it left. Settings and step
 * length are compared with the last ones used, so dependent values are recomputed only when they
 * differ.
 */
#include "engine/physics/physics_world.hpp"

#include <cmath>

#include "engine/core/debug_lines.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/body_sync.hpp"
#include "engine/physics/collider_geometry.hpp"
#include "engine/physics/component_link.hpp"
#include "engine/physics/joint_sync.hpp"
#include "engine/physics/membership.hpp"
#include "engine/physics/scene_settings.hpp"
#include "engine/physics/static_collider_sync.hpp"
#include "engine/physics/trigger_sync.hpp"
#include "engine/physics/world_state.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using physics_internal::BodyRecord;
using physics_internal::ColliderRecord;
using physics_internal::ComponentLink;
using physics_internal::WorldRecord;
using physics_internal::WorldState;

namespace {

// Changes made while syncing (a collider moving to another record) are taken in within the same
// step; the bound only guards against records that keep changing each other.
constexpr int MaxSyncPasses = 8;

void Sync(WorldState& w, WorldRecord& r, uint8_t changes) {
  // `kind` decides which record type the cast may use: Static and Trigger are ColliderRecords,
  // Body is a BodyRecord.
  switch (r.kind) {
    case WorldRecord::Kind::Static:
      physics_internal::SyncStaticCollider(w, static_cast<ColliderRecord&>(r), changes);
      break;
    case WorldRecord::Kind::Trigger:
      physics_internal::SyncTrigger(w, static_cast<ColliderRecord&>(r), changes);
      break;
    case WorldRecord::Kind::Body:
      physics_internal::SyncBody(w, static_cast<BodyRecord&>(r), changes);
      break;
  }
}

void SyncChanges(WorldState& w) {
  // Bodies left settling by an earlier sync are marked again, which gives them another turn in
  // this step.
  for (BodyRecord* r : w.settling) r->MarkChanged(physics_internal::KinematicSettling);
  w.settling.clear();
  for (int pass = 0; pass < MaxSyncPasses && (!w.queue.empty() || !w.pendingColliders.empty()); ++pass) {
    // Waiting colliders go first, so the records they create or change are synced in this same
    // pass.
    physics_internal::AttachPending(w);
    // After the swap, newly marked records land in the empty `queue` and wait for the next pass,
    // leaving the list being walked alone.
    w.syncing.swap(w.queue);
    for (size_t i = 0; i < w.syncing.size(); ++i) {
      WorldRecord* r = w.syncing[i];
      if (!r) continue;  // freed meanwhile
      // The flag and the change bits are cleared before Sync, not after, so that a change made to
      // this record during its own sync queues it again and is not wiped out.
      r->queued = false;
      const uint8_t changes = r->changes;
      r->changes = 0;
      Sync(w, *r, changes);
    }
    w.syncing.clear();
  }
  // Waits until all passes are done, because a body may have left the world or stopped being
  // dynamic since it was listed.
  for (BodyRecord* r : w.enteringAsleep)
    if (r->inWorld && r->dynamic) physics_internal::PutToSleep(*r->body());
  w.enteringAsleep.clear();
}

void RefreshSettings(WorldState& w) {
  const SceneSettings& settings = SceneSettings::Current();
  if (settings.version() == w.settingsVersion) return;
  w.settingsVersion = settings.version();
  // The whole matrix is copied before the records are refiltered, so that no pair is judged by a
  // mix of old and new masks.
  for (int i = 0; i < SceneSettings::LayerCount; ++i)
    w.filter.collides[static_cast<size_t>(i)] = settings.CollisionMask(i);
  for (auto& r : w.bodies) w.Refilter(*r);
  for (auto& r : w.colliderRecords) w.Refilter(*r);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _state(std::make_unique<WorldState>()) {}

// The components can outlive the world, so their links must not point into freed records. The
// registered flag is cleared too, since Adopt in a later world skips components that still have
// it. Waiting colliders have no record and need only the flag.
PhysicsWorld::~PhysicsWorld() {
  for (auto& r : _state->bodies) {
    ComponentLink::Record(*r->rigidbody) = nullptr;
    ComponentLink::Registered(*r->rigidbody) = false;
    for (Collider* c : r->colliders) {
      ComponentLink::Record(*c) = nullptr;
      ComponentLink::Registered(*c) = false;
    }
  }
  for (auto& r : _state->colliderRecords) {
    ComponentLink::Record(r->collider()) = nullptr;
    ComponentLink::Registered(r->collider()) = false;
  }
  for (Collider* c : _state->pendingColliders) ComponentLink::Registered(*c) = false;
  for (auto& j : _state->joints.records) {
    ComponentLink::Record(*j->joint) = nullptr;
    ComponentLink::Registered(*j->joint) = false;
  }
}

Vector3 PhysicsWorld::gravity() const { return _state->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!g.IsFinite()) {
    Log::Warning("[Physics] Gravity is not finite; keeping the current gravity");
    return;
  }
  _state->gravity = g;
  _state->world.setGravity(physics_internal::ToBullet(g));
  for (auto& r : _state->bodies)
    if (r->object) {
      // Set per body after the world's own value. Sleeping bodies are then woken, or they would
      // hang still under the new gravity.
      physics_internal::ApplyGravity(*_state, *r);
      if (r->inWorld) r->body()->activate(true);
    }
}

int PhysicsWorld::objectCount() const { return _state->inWorldCount; }

void PhysicsWorld::JointEnabled(Joint& joint) { physics_internal::JointEnabled(*_state, joint); }
void PhysicsWorld::JointDisabled(Joint& joint) { physics_internal::JointDisabled(*_state, joint); }
void PhysicsWorld::JointDestroyed(Joint& joint) { physics_internal::JointDestroyed(*_state, joint); }

void PhysicsWorld::OnPhysicsStep(Scene& scene, float stepSeconds) {
  WorldState& w = *_state;
  if (!w.adopted) physics_internal::Adopt(w, scene, *this);
  // An unusable step length is ignored and the last good one stays in use. A new length means new
  // damping, because the conversion depends on it: for drag 1, DampingFor gives about 0.628 at
  // 0.02 s and 0.630 at 0.01 s.
  if (std::isfinite(stepSeconds) && stepSeconds > 0 && stepSeconds != w.step) {
    w.step = stepSeconds;
    for (auto& r : w.bodies)
      if (r->object) physics_internal::ApplyDamping(w, *r);
  }
  RefreshSettings(w);
  SyncChanges(w);
  physics_internal::SyncJoints(w);
  // With 0 substeps Bullet advances by exactly this length once, without saving up time or
  // interpolating poses.
  w.world.stepSimulation(w.step, 0);
  physics_internal::CloseJointGaps(w);
  physics_internal::WriteBackPoses(w);
  w.contacts.Collect(w.dispatcher);
  // Comes after the poses are written back, so components that react to a contact see the
  // transforms of this step.
  w.contacts.Dispatch();
}

void PhysicsWorld::OnRender(Scene& /*scene*/) {
  if (!DebugLines::enabled()) return;
  const Color staticColor(0.6f, 0.6f, 0.6f), dynamicColor(0.2f, 1.0f, 0.3f), sleepingColor(0.2f, 0.5f, 1.0f),
      kinematicColor(1.0f, 0.85f, 0.2f), triggerColor(1.0f, 0.3f, 1.0f);
  for (auto& r : _state->colliderRecords)
    if (r->inWorld)
      physics_internal::DrawOutline(r->collider(), r->kind == WorldRecord::Kind::Trigger ? triggerColor : staticColor);
  for (auto& r : _state->bodies) {
    if (!r->inWorld) continue;
    // Kinematic is tested first, so such a body keeps its colour whether or not Bullet considers
    // it active.
    const Color color = r->kinematic ? kinematicColor : r->body()->isActive() ? dynamicColor : sleepingColor;
    for (Collider* c : r->colliders) physics_internal::DrawOutline(*c, color);
  }
}

}  // namespace engine
