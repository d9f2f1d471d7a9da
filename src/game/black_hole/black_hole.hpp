#pragma once

#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween.hpp"

namespace pluxo {

class BlackHoleAnimationKiller;
class BlackHoleTouchController;
class Fever;
class GameController;
class GravityWell;

// The hub of the black hole that the rest of the game talks to: steering on and off, the
// swallowed bits, and what fever changes on the hole.
class BlackHole : public engine::Component {
 public:
  static constexpr float SwitchRadius = 0.08f;
  static constexpr float FeverSwitchRadius = 0.112f;
  static constexpr float Scale = 1.5f;
  static constexpr float FeverScale = 3.0f;

  // Set in the scene.
  engine::Ref<GravityWell> Attractor;
  engine::Ref<pluxo::Fever> Fever;
  engine::Ref<BlackHoleAnimationKiller> AnimKiller;
  engine::Ref<engine::SphereCollider> ColliderSwitchCollider;
  float FeverAnimKillerRadius = 0;

  // Bits swallowed since the level was last built.
  int SwallowedCount = 0;

  void Awake() override;
  void Start() override;

  // Level start, continue and rebuild: steering on (unless prevented), fever reset, normal pull.
  void Resume();
  // Death: steering off, fever stopped, normal pull.
  void Pause();
  BlackHoleTouchController* GetTouch() const;
  // Blocks steering from outside; a later Resume keeps the block.
  void PreventTouch(bool prevent);
  bool touchPrevented() const { return _touchPrevented; }

  // A bit was swallowed; `scale` is its size measure. Feeds fever only while playing.
  void OnObjectDestroyed(engine::Vector3 scale);
  void OnFeverStarted();
  void OnFeverStopped();

 private:
  void ScaleTo(float scale, float seconds, engine::Ease ease);
  GameController* game() const;

  engine::Ref<BlackHoleTouchController> _touchController;
  engine::Ref<GameController> _game;
  bool _touchPrevented = false;
  engine::Tween _scaleTween;
};

}  // namespace pluxo
