/*
 * Turns the scene after a frame into the view the player steers by, and reads the limits that
 * bound its steering. Look first makes sure that level, character, hole and camera are there, then
 * passes the character through one tracker and the visible bits through another, which is where
 * their velocities come from. The trackers carry state between calls, so the same object has to
 * look once per frame. ReadLimits keeps no state and needs only the hole's touch controller and
 * the screen.
 */
#include "game/autoplay/scene_eyes.hpp"

#include <cmath>

#include "engine/assets/component_registry.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/matrix4x4.hpp"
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

// The camera's view for one frame: a point is in sight when it lies in front of the camera
// and within its field of view, that is, on the screen.
class Sight {
 public:
  explicit Sight(const engine::Camera& camera)
      : _worldToCamera(camera.worldToCameraMatrix()),
        _tanHalfHeight(std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad)),
        _tanHalfWidth(_tanHalfHeight * camera.aspect()),
        _near(camera.nearClipPlane) {}

  bool Sees(engine::Vector3 world) const {
    const engine::Vector3 p = _worldToCamera.MultiplyPoint3x4(world);
    // Only the bit's centre is tested. With a field of view of 60 degrees the half-height tangent
    // is about 0.577, so a centre 10 units ahead is seen up to 5.77 units above or below the view
    // axis.
    return p.z > _near && std::fabs(p.x) <= p.z * _tanHalfWidth && std::fabs(p.y) <= p.z * _tanHalfHeight;
  }

 private:
  engine::Matrix4x4 _worldToCamera;
  // The order matters: members are initialized as declared, and the half width is computed from
  // the half height.
  float _tanHalfHeight, _tanHalfWidth, _near;
};

}  // namespace

bool SceneEyes::IsGem(const engine::SceneObject& bit) const {
  if (!_gemType) return false;
  for (const auto& c : bit.components()) {
    const engine::Component& component = *c;
    // Compares the exact dynamic type, so a component derived from the gem type does not make a
    // bit a gem.
    if (!component.IsDestroyed() && std::type_index(typeid(component)) == *_gemType) return true;
  }
  return false;
}

bool SceneEyes::Look(const engine::Scene& scene, const Level* level, PlayerView& view, std::string& missing) {
  const ProtectBall* ball = level ? level->ProtectBall.get() : nullptr;
  const BlackHole* hole = level ? level->BlackHole.get() : nullptr;
  const engine::Camera* camera = engine::Camera::MainOf(scene);
  // Names the first absent piece in this order. On failure neither the view nor the trackers have
  // been touched.
  missing = !level    ? "the level runner"
            : !ball   ? "the protected character"
            : !hole   ? "the hole"
            : !camera ? "a camera"
                      : "";
  if (!missing.empty()) return false;
  // Looked up once, found or not: if the type is not registered by the first successful look, no
  // bit counts as a gem later either.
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
  const Sight sight(*camera);
  scene.FindObjectsWithTag(BitTag, _tagged);
  view.bits.reserve(_tagged.size());
  _bits.Reserve(_tagged.size());
  for (const engine::SceneObject* bit : _tagged) {
    const engine::Vector3 p = bit->transform().position();
    // A bit out of sight is not handed to the tracker at all, so its motion is judged only from
    // frames in which it was seen.
    if (sight.Sees(p)) view.bits.push_back(_bits.See(bit, p, IsGem(*bit)));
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
  // Filled by position, so the values must stay in the order in which SteeringLimits declares its
  // fields.
  limits = {touch->Sensitivity, static_cast<float>(engine::Screen::height()), touch->MaxX, touch->MinZ, touch->MaxZ};
  return true;
}

}  // namespace pluxo
