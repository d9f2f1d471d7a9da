#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/ui/image.hpp"

namespace pluxo {

class BlackHole;

// Fever mode: swallowed bits fill a draining gauge; a full gauge makes the hole grow and pull
// harder for FeverSeconds, during which the character cannot die. Both the hole's circle and the
// character blink during the last FeverStopWarningSeconds. Sits on the fever effects' object.
class Fever : public engine::Component {
 public:
  static constexpr const char* EnabledKey = "fever_enabled";
  static constexpr float OutOfReach = 1000000000;
  static constexpr float CooldownSeconds = 1;

  // Set in the scene.
  engine::Ref<pluxo::BlackHole> BlackHole;
  engine::Ref<engine::Image> FillImg;
  engine::Ref<engine::Image> FillImg2;
  engine::Ref<engine::SpriteRenderer> FeverCircle;
  engine::Ref<engine::ParticleSystem> MainParticle;
  float FeverSeconds = 5;
  float FeverStopWarningSeconds = 2;
  float FeverDecrementAmount = 0;

  bool IsInFever = false;
  // Fevers started since the level was last built.
  int FeverStartCount = 0;

  // Gauge threshold of `level` (0-based; bonus levels are negative).
  static float CalculateEnterCount(int level);
  static float GetScaleBucket(float scale);

  void Awake() override;
  void Update() override;

  // Empties the gauge, ends any fever and reads the level's threshold.
  void Reset();
  void OnObjectDestroyed(engine::Vector3 scale);
  void StartFever();
  void StopFever();
  void StartFeverWillStopWarnings();
  void StartHoleFeverWillStopWarnings();
  // The threshold until the next Reset.
  void SetFeverEnterCount(float count) { _feverEnterCount = count; }

  bool enabledByAb() const { return _enabledByAb; }
  float currentCount() const { return _currentCount; }
  float feverEnterCount() const { return _feverEnterCount; }
  bool inCooldown() const { return _isInFeverOffCooldown; }

 private:
  void SetFills(float amount);
  int CurrentLevel() const;

  float _feverEnterCount = OutOfReach;
  bool _enabledByAb = true;
  std::vector<engine::Ref<engine::ParticleSystem>> _animations;
  float _currentCount = 0;
  bool _isInFeverOffCooldown = false;
  engine::TaskHandle _stopCoroutine;
  engine::TaskHandle _feverWillStopCoroutine;
};

}  // namespace pluxo
