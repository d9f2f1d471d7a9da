/*
 * Ends the life of a tagged bit that enters the volume: its size is measured, its gem paid out if
 * it has one, the object despawned and the measure reported to the hub. Size and gem are read
 * first because the object is given up by the despawn.
 */
#include "game/black_hole/black_hole_destroyer.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/gem_bit.hpp"
#include "game/shared/despawn_pluxo_object.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

// A world scale of 0.1 gives 1.9 per axis, or 1.368 for a sphere. Fever multiplies the axes, so
// these count as about 6.86 and 2.56.
engine::Vector3 BlackHoleDestroyer::SwallowMeasure(engine::Vector3 lossyScale, bool isSphere) {
  engine::Vector3 measure = lossyScale * ScaleFactor;
  return isSphere ? measure * SphereFactor : measure;
}

void BlackHoleDestroyer::Start() {
  if (!BlackHole) engine::Log::Error("[BlackHoleDestroyer] BlackHole is missing; swallowed bits feed no fever");
}

void BlackHoleDestroyer::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& bit = other.gameObject();
  if (!bit.CompareTag(PluxoConstants::PluxoObjectTag)) return;
  const engine::Vector3 measure =
      SwallowMeasure(bit.transform().lossyScale(), other.shape() == engine::Collider::Shape::Sphere);
  if (auto* gem = bit.GetComponent<GemBit>()) gem->ConsumeGem();
  DespawnPluxoObject(&bit);
  if (auto* hole = BlackHole.get()) hole->OnObjectDestroyed(measure);
}

}  // namespace pluxo
