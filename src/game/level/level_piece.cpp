/*
 * Fills a track piece with live bits from its blueprints, starts the animations in its subtree and
 * removes the bits again. Generate finds a blueprint's parent, gets the bit through CreateBit,
 * sets pose, layer, material and physics state, and tells the animations once the bits are in
 * place. Materials come from the colour map, so SetMaterials has to run before Generate. The piece
 * keeps no list of what it made: Destroy finds the bits again by their tag.
 */
#include "game/level/level_piece.hpp"

#include <algorithm>
#include <string_view>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_tweens.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/level/level_records_json.hpp"
#include "game/level/piece_guide_lines.hpp"
#include "game/shared/despawn_pluxo_object.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game/shared/pluxo_constants.hpp"

namespace pluxo {

namespace {

// Names reported during one fill, so a fault repeated by many blueprints is logged once.
class ReportedOnce {
 public:
  // True the first time a name is passed, false afterwards. The name is copied, so the view need
  // not outlive the call.
  bool First(std::string_view name) {
    if (std::find(_names.begin(), _names.end(), name) != _names.end()) return false;
    _names.emplace_back(name);
    return true;
  }

 private:
  std::vector<std::string> _names;
};

}  // namespace

void RegisterLevelPiece() {
  engine::ComponentRegistry::Instance()
      .Register<LevelPiece>("LevelPiece")
      .Field("Length", &LevelPiece::Length)
      .Field("IsTrigger", &LevelPiece::IsTrigger)
      .Field("TriggerDistance", &LevelPiece::TriggerDistance)
      .Field("GemCount", &LevelPiece::GemCount)
      .Field("Blueprints", &LevelPiece::Blueprints);
}

// A fault in one blueprint does not stop the rest: an unknown kind is skipped, a missing parent
// falls back to the piece root, and a bit without a renderer stays but gets no material. A missing
// pool ends the call with 0 before the animations are told.
int LevelPiece::Generate(bool usePool) {
  engine::ObjectPool* pool = usePool ? engine::ObjectPool::Instance() : nullptr;
  if (usePool && !pool) {
    engine::Log::Error("[LevelPiece] " + gameObject().name + ": no object pool in the scene; " +
                       std::to_string(Blueprints.size()) + (Blueprints.size() == 1 ? " bit is" : " bits are") +
                       " not made");
    return 0;
  }
  engine::Transform& root = transform();
  ReportedOnce missingKinds, missingParents, missingRenderers;
  int made = 0;
  for (const LevelPieceBlueprint& blueprint : Blueprints) {
    // Shares missingKinds with the null check after CreateBit, so a kind is reported once
    // whichever check catches it.
    if (pool && !pool->HasBin(blueprint.Kind)) {
      if (missingKinds.First(blueprint.Kind))
        engine::Log::Error("[LevelPiece] " + gameObject().name + ": the pool has no bin for bit kind \"" +
                           blueprint.Kind + "\"; its bits are skipped");
      continue;
    }
    engine::Transform* parent = &root;
    if (!blueprint.ParentName.empty()) {
      parent = GameObjectExtensions::FindRecursive(root, blueprint.ParentName);
      if (!parent) {
        if (missingParents.First(blueprint.ParentName))
          engine::Log::Warning("[LevelPiece] " + gameObject().name + ": no child named \"" + blueprint.ParentName +
                               "\"; its bits go under the piece itself");
        parent = &root;
      }
    }
    engine::SceneObject* bit = CreateBit(blueprint, *parent, pool != nullptr);
    if (!bit) {
      if (missingKinds.First(blueprint.Kind))
        engine::Log::Error("[LevelPiece] " + gameObject().name + ": bit kind \"" + blueprint.Kind +
                           "\" yields no bit; its bits are skipped");
      continue;
    }
    bit->name = blueprint.Kind;
    engine::Transform& t = bit->transform();
    // The pose is relative to the parent chosen above, which may be a named descendant rather than
    // the piece root.
    t.SetLocalPositionAndRotation(blueprint.Pos, blueprint.Rot);
    t.SetLocalScale(blueprint.Scale);
    bit->SetLayer(DefaultObjectLayer);
    if (bit->GetComponent<engine::MeshRenderer>())
      ApplyMaterial(*bit, blueprint);
    else if (missingRenderers.First(blueprint.Kind))
      engine::Log::Warning("[LevelPiece] " + gameObject().name + ": No mesh renderer on bit kind \"" + blueprint.Kind +
                           "\"");
    if (auto* body = bit->GetComponent<engine::Rigidbody>()) {
      body->SetDetectCollisions(true);
      body->SetIsKinematic(false);
      // Rests as authored until something touches it; left to the solver, stacks lean and fall.
      body->Sleep();
    }
    ++made;
  }
  // Runs after the loop, so OnGenerate can count on the bits being there. Inactive animations are
  // told too.
  for (Animate::AnimateBehaviour* animation :
       gameObject().GetComponentsInChildren<Animate::AnimateBehaviour>(/*includeInactive=*/true))
    animation->OnGenerate();
  return made;
}

// `Kind` is the bin name in the pool and the file name under "LevelBits/" otherwise. The pool
// pointer is not checked here; Generate has done that. The spawn pose is a placeholder that
// Generate overwrites.
engine::SceneObject* LevelPiece::CreateBit(const LevelPieceBlueprint& blueprint, engine::Transform& parent,
                                           bool usePool) {
  if (usePool)
    return engine::ObjectPool::Instance()->Spawn(blueprint.Kind, engine::Vector3(), engine::Quaternion::identity(),
                                                 &parent);
  return engine::AssetDatabase::Instance().Instantiate(std::string(AssetPath) + blueprint.Kind, &parent);
}

// Needs a bit with a MeshRenderer, which Generate checks first. Tweens aimed at the bit's current
// material are killed before the swap. A name the colour map does not know leaves the renderer's
// material as it was.
void LevelPiece::ApplyMaterial(engine::SceneObject& bit, const LevelPieceBlueprint& blueprint) const {
  auto* renderer = bit.GetComponent<engine::MeshRenderer>();
  if (auto current = renderer->sharedMaterial())
    if (auto* tweens = scene().GetSystem<engine::TweenManager>()) tweens->Kill(engine::RenderTweens::Target(current));
  const std::string& wanted = blueprint.MatName.empty() ? _pieceColors.FirstName() : blueprint.MatName;
  if (auto material = _pieceColors.Find(wanted)) renderer->SetSharedMaterial(std::move(material));
}

// With the piece at z 100 and a TriggerDistance of 30, this fires from ball z 70 onwards. Nothing
// is remembered here, so later calls past that point call Trigger again.
void LevelPiece::CheckForTrigger(float currentBallZ) {
  if (IsTrigger && currentBallZ >= transform().position().z - TriggerDistance) TriggerAnimations(transform());
}

void LevelPiece::TriggerAnimations(engine::Transform& root) {
  CheckForRootAnimationScript(root);
  for (int i = 0; i < root.childCount(); ++i) TriggerAnimations(*root.GetChild(i));
}

void LevelPiece::CheckForRootAnimationScript(engine::Transform& root) {
  // Walked in place: this runs for every triggered piece on every move.
  const auto& components = root.gameObject().components();
  // The size and element are read afresh on each pass, so the walk holds no iterator that a
  // component added by Trigger could invalidate. Destroyed components still in the list are passed
  // over.
  for (size_t i = 0; i < components.size(); ++i)
    if (auto* animation = dynamic_cast<Animate::AnimateBehaviour*>(components[i].get());
        animation && !animation->IsDestroyed())
      animation->Trigger();
}

void LevelPiece::Destroy() {
  for (engine::SceneObject* bit : GameObjectExtensions::FindObjectsWithTag(transform(), PluxoConstants::PluxoObjectTag))
    DespawnPluxoObject(bit);
}

// Unlike Destroy, this looks at no tag, so the template's own children go as well.
void LevelPiece::DestroyMarketing() { GameObjectExtensions::DestroyAllChildren(transform(), /*recursive=*/true); }

void LevelPiece::OnDrawGizmos() { DrawPieceGuideLines(transform().position(), Length, IsTrigger, TriggerDistance); }

}  // namespace pluxo
