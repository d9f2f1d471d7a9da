/*
 * Ties the names used in scene data to component types and their members. Each Register call names
 * a type, and the chained Field calls add pairs of name and member. The strings are the contract
 * with that data: a member can be renamed freely in code, but a changed string no longer matches
 * what was stored. The registration has to run before objects that use these names are loaded.
 */
#include "game/black_hole/black_hole_components.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/render/render_json.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_animation_killer.hpp"
#include "game/black_hole/black_hole_destroyer.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/camera_shake.hpp"
#include "game/black_hole/change_ball_layer.hpp"
#include "game/black_hole/fever.hpp"
#include "game/black_hole/gem_bit.hpp"
#include "game/black_hole/gravity_well.hpp"
#include "game/black_hole/new_attractor.hpp"
#include "game/black_hole/ui_raycaster.hpp"

namespace pluxo {

void RegisterBlackHoleComponents() {
  auto& registry = engine::ComponentRegistry::Instance();
  // The scales and switch radii of the hole are compile-time constants, so they have no field
  // here.
  registry.Register<BlackHole>("BlackHole")
      .Field("Attractor", &BlackHole::Attractor)
      .Field("Fever", &BlackHole::Fever)
      .Field("AnimKiller", &BlackHole::AnimKiller)
      .Field("ColliderSwitchCollider", &BlackHole::ColliderSwitchCollider)
      .Field("FeverAnimKillerRadius", &BlackHole::FeverAnimKillerRadius);
  // Awake checks the four numbers, so a value written after it bypasses the check. LastInput and
  // TouchPathActive are run-time state and are not registered.
  registry.Register<BlackHoleTouchController>("BlackHoleTouchController")
      .Field("Sensitivity", &BlackHoleTouchController::Sensitivity)
      .Field("MaxX", &BlackHoleTouchController::MaxX)
      .Field("MinZ", &BlackHoleTouchController::MinZ)
      .Field("MaxZ", &BlackHoleTouchController::MaxZ)
      .Field("EditorInputActive", &BlackHoleTouchController::EditorInputActive);
  registry.Register<UIRaycaster>("UIRaycaster").Field("Raycaster", &UIRaycaster::Raycaster);
  // Four values for the normal pull, then the same four for fever.
  registry.Register<GravityWell>("GravityWell")
      .Field("MaxRange", &GravityWell::MaxRange)
      .Field("MinRange", &GravityWell::MinRange)
      .Field("MaxForceRange", &GravityWell::MaxForceRange)
      .Field("DownForce", &GravityWell::DownForce)
      .Field("FeverMaxRange", &GravityWell::FeverMaxRange)
      .Field("FeverMinRange", &GravityWell::FeverMinRange)
      .Field("FeverMaxForceRange", &GravityWell::FeverMaxForceRange)
      .Field("FeverDownForce", &GravityWell::FeverDownForce);
  // The member shares its name with the BlackHole class; the string is the field's name, not a
  // type name.
  registry.Register<BlackHoleDestroyer>("BlackHoleDestroyer").Field("BlackHole", &BlackHoleDestroyer::BlackHole);
  // Left empty, freed bits keep their old parent and Start logs an error.
  registry.Register<BlackHoleAnimationKiller>("BlackHoleAnimationKiller")
      .Field("KilledRoot", &BlackHoleAnimationKiller::KilledRoot);
  // Both fields start at 0, so an unset one sends bits to layer 0.
  registry.Register<ChangeBallLayer>("ChangeBallLayer")
      .Field("LayerOnEnter", &ChangeBallLayer::LayerOnEnter)
      .Field("LayerOnExit", &ChangeBallLayer::LayerOnExit);
  // Each pair stands on its own, so the fever fields need not follow the order of the normal ones.
  registry.Register<NewAttractor>("NewAttractor")
      .Field("OuterRange", &NewAttractor::OuterRange)
      .Field("OuterRangeForce", &NewAttractor::OuterRangeForce)
      .Field("DownForce", &NewAttractor::DownForce)
      .Field("DownForceRange", &NewAttractor::DownForceRange)
      .Field("DownForceOffsetY", &NewAttractor::DownForceOffsetY)
      .Field("FeverOuterRange", &NewAttractor::FeverOuterRange)
      .Field("FeverOuterRangeForce", &NewAttractor::FeverOuterRangeForce)
      .Field("FeverDownForceRange", &NewAttractor::FeverDownForceRange)
      .Field("FeverDownForce", &NewAttractor::FeverDownForce)
      .Field("FeverDownForceOffsetY", &NewAttractor::FeverDownForceOffsetY);
  // The three numbers are checked in Awake, but only when fever is enabled.
  registry.Register<Fever>("Fever")
      .Field("BlackHole", &Fever::BlackHole)
      .Field("FillImg", &Fever::FillImg)
      .Field("FillImg2", &Fever::FillImg2)
      .Field("FeverCircle", &Fever::FeverCircle)
      .Field("MainParticle", &Fever::MainParticle)
      .Field("FeverSeconds", &Fever::FeverSeconds)
      .Field("FeverStopWarningSeconds", &Fever::FeverStopWarningSeconds)
      .Field("FeverDecrementAmount", &Fever::FeverDecrementAmount);
  registry.Register<GemBit>("GemBit").Field("Value", &GemBit::Value);
  // The camera shake lists its fields beside its own code; calling it here lets one call register
  // the whole group.
  RegisterCameraShake();
}

}  // namespace pluxo
