#include "game/autoplay/scene_eyes.hpp"

#include "engine/assets/component_registry.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/black_hole_touch_controller.hpp"
#include "game/black_hole/fever.hpp"
#include "game/character/protect_ball.hpp"
#include "game/level/level.hpp"

namespace pluxo {

namespace {

bool InSight(const engine::Camera& camera, engine::Vector3 p) {
  const engine::Vector3 s = camera.WorldToScreenPoint(p);
  return s.z > camera.nearClipPlane && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(camera.pixelWidth()) &&
         s.y <= static_cast<float>(camera.pixelHeight());
}

}  // namespace

bool SceneEyes::IsGem(const engine::SceneObject& bit) const {
  if (!_gemType) return false;
  for (const auto& c : bit.components())
    if (!c->IsDestroyed() && std::type_index(typeid(*c)) == *_gemType) return true;
  return false;
}

bool SceneEyes::Look(const engine::Scene& scene, const Level* level, PlayerView& view, std::string& missing) {
  const ProtectBall* ball = level ? level->ProtectBall.get() : nullptr;
  const BlackHole* hole = level ? level->BlackHole.get() : nullptr;
  const engine::Camera* camera = engine::Camera::MainOf(scene);
  missing = !level    ? "the level runner"
            : !ball   ? "the protected character"
            : !hole   ? "the hole"
            : !camera ? "a camera"
                      : "";
  if (!missing.empty()) return false;
  if (!_gemTypeLookedUp) {
    _gemTypeLookedUp = true;
    if (const engine::ComponentType* gem = engine::ComponentRegistry::Instance().Find(GemComponent))
      _gemType = gem->type;
  }

  _ball.BeginFrame();
  const SeenBit seenBall = _ball.See(ball, ball->transform().position(), false);
  view.ball = seenBall.position;
  view.ballSpeed = seenBall.velocity.z;
  view.hole = hole->transform().position();
  view.holeScale = hole->transform().lossyScale().x;
  const Fever* fever = hole->Fever.get();
  view.inFever = fever && fever->IsInFever;

  view.bits.clear();
  _bits.BeginFrame();
  for (const engine::SceneObject* bit : scene.FindObjectsWithTag(BitTag)) {
    const engine::Vector3 p = bit->transform().position();
    if (InSight(*camera, p)) view.bits.push_back(_bits.See(bit, p, IsGem(*bit)));
  }
  return true;
}

bool SceneEyes::ReadLimits(const Level* level, SteeringLimits& limits, std::string& missing) {
  const BlackHole* hole = level ? level->BlackHole.get() : nullptr;
  const BlackHoleTouchController* touch = hole ? hole->GetComponent<BlackHoleTouchController>() : nullptr;
  if (!touch) {
    missing = "the hole's touch controller";
    return false;
  }
  limits = {touch->Sensitivity, static_cast<float>(engine::Screen::height()), touch->MaxX, touch->MinZ, touch->MaxZ};
  return true;
}

}  // namespace pluxo
