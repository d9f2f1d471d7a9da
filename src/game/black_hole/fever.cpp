/*
 * Swallowed bits raise a count that drains over time, and reaching the threshold starts a fever
 * that schedules its own warning and end. StartFever and StopFever switch the effects here, then
 * tell the hole and the character. IsInFever covers the fever itself, while the cooldown flag also
 * spans the second after it; bits count only when both are clear. The threshold is OutOfReach
 * until Reset or SetFeverEnterCount replaces it.
 */
#include "game/black_hole/fever.hpp"

#include "engine/core/log.hpp"
#include "engine/render/render_tweens.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/analytics/kestro_ab_primitive.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/character/protect_ball.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/kestro_coroutine.hpp"
#include "game/shared/scene_value.hpp"
#include "game/shared/tween_extensions.hpp"
#include "game/ui/color_controller.hpp"

namespace pluxo {

namespace {

ProtectBall* Character() {
  GameController* game = GameController::Instance;
  return game ? game->Character() : nullptr;
}

}  // namespace

// Levels 0 and 1 and the negative bonus levels get OutOfReach, so bits cannot realistically fill
// their gauge.
float Fever::CalculateEnterCount(int level) {
  if (level < 2) return OutOfReach;
  if (level <= 6) return 150;
  if (level <= 8) return 200;
  if (level <= 11) return 250;
  if (level <= 14) return 300;
  if (level <= 20) return 400;
  return 500;
}

// Takes the product of the three measures, and each bound belongs to the higher bucket. A 2 x 2 x
// 2 bit gives 8 and so 2 points; without draining, 75 of them reach a threshold of 150.
float Fever::GetScaleBucket(float scale) {
  if (scale < 3) return 1;
  if (scale < 10) return 2;
  if (scale < 25) return 3;
  return 4;
}

void Fever::Awake() {
  GameController* game = GameController::Instance;
  if (game && game->Ab) {
    _enabledByAb = game->Ab->GetBool(EnabledKey);
  } else {
    engine::Log::Warning("[Fever] No experiments to read \"fever_enabled\" from; fever stays on");
  }
  // The object goes inactive, but other components may still call in, so Reset, OnObjectDestroyed,
  // StartFever and StopFever each test this flag first.
  if (!_enabledByAb) {
    _animations.clear();
    gameObject().SetActive(false);
    return;
  }
  FeverSeconds = CheckedSceneValue("Fever", "FeverSeconds", FeverSeconds, 5, SceneValueRule::Positive);
  FeverStopWarningSeconds = CheckedSceneValue("Fever", "FeverStopWarningSeconds", FeverStopWarningSeconds, 0);
  FeverDecrementAmount = CheckedSceneValue("Fever", "FeverDecrementAmount", FeverDecrementAmount, 0);
  for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true))
    _animations.emplace_back(particles);
}

int Fever::CurrentLevel() const {
  GameController* game = GameController::Instance;
  return game ? game->CurrentLevel() : 0;
}

void Fever::SetFills(float amount) {
  for (engine::Image* fill : {FillImg.get(), FillImg2.get()})
    if (fill) fill->SetFillAmount(amount);
}

// Replaces a threshold set through SetFeverEnterCount. The cooldown flag is not cleared here: a
// fever ended by this call still blocks the gauge for CooldownSeconds.
void Fever::Reset() {
  if (!_enabledByAb) return;
  _feverEnterCount = CalculateEnterCount(CurrentLevel());
  GameController* game = GameController::Instance;
  if (auto* colors = game ? game->ColorController.get() : nullptr)
    if (auto* circle = FeverCircle.get()) circle->color = colors->GetFeverColor();
  _currentCount = 0;
  SetFills(0);
  StopTask(_stopCoroutine);
  StopTask(_feverWillStopCoroutine);
  StopFever();
}

void Fever::OnObjectDestroyed(engine::Vector3 scale) {
  if (!_enabledByAb || IsInFever || _isInFeverOffCooldown) return;
  _currentCount += GetScaleBucket(scale.x * scale.y * scale.z);
  if (_currentCount >= _feverEnterCount) {
    // The surplus is dropped: at 149 of 150, a 2-point bit starts the fever and the next gauge
    // begins from 0, not 1.
    _currentCount = 0;
    StartFever();
  } else {
    SetFills(_currentCount / _feverEnterCount);
  }
}

void Fever::Update() {
  if (IsInFever || _currentCount <= 0) return;
  _currentCount -= FeverDecrementAmount * scene().time.deltaTime;
  SetFills(_currentCount / _feverEnterCount);
}

void Fever::StartFever() {
  if (!_enabledByAb || IsInFever) return;
  IsInFever = true;
  // Set at the start rather than the end, so no gap opens between the fever and its cooldown.
  _isInFeverOffCooldown = true;
  ++FeverStartCount;
  if (auto* main = MainParticle.get()) {
    main->loop = true;
    main->duration = 5;
  }
  for (const auto& animation : _animations) {
    if (auto* particles = animation.get()) {
      particles->gameObject().SetActive(true);
      particles->Play();
    }
  }
  if (auto* circle = FeverCircle.get()) {
    // Ends a fade still running on the circle, which would otherwise compete with the new one over
    // its alpha.
    engine::Tweens::Kill(*circle);
    circle->gameObject().SetActive(true);
    circle->SetAlpha(0);
    engine::RenderTweens::FadeTo(*circle, 1, 0.5f);
  }
  SetFills(0);
  _stopCoroutine = KestroCoroutine::RunDelayed(*this, FeverSeconds, [this] { StopFever(); });
  // With the default 5 and 2 seconds, the warning begins 3 seconds in.
  _feverWillStopCoroutine = KestroCoroutine::RunDelayed(*this, FeverSeconds - FeverStopWarningSeconds,
                                                        [this] { StartFeverWillStopWarnings(); });
  if (auto* hole = BlackHole.get()) hole->OnFeverStarted();
  if (auto* character = Character()) character->OnFeverStarted();
}

void Fever::StartFeverWillStopWarnings() {
  if (auto* character = Character()) character->StartFeverWillStopWarnings(FeverStopWarningSeconds);
  StartHoleFeverWillStopWarnings();
}

void Fever::StartHoleFeverWillStopWarnings() {
  auto* circle = FeverCircle.get();
  if (!circle) return;
  const engine::Color shown = circle->color;
  engine::Color hidden = shown;
  hidden.a = 0;
  engine::Tweens::Kill(*circle);
  // Shown and hidden each last an eighth of the warning: 0.25 s each for 2 seconds, which makes
  // four blinks. The loop has no end of its own and runs until StopFever kills the circle's
  // tweens.
  const float eighth = FeverStopWarningSeconds * 0.125f;
  engine::Sequence blink = engine::Tweens::NewSequence(engine::TweenTarget(*circle));
  blink.Append(engine::RenderTweens::ColorTo(*circle, shown, 0));
  blink.Append(TweenExtensions::Wait(eighth));
  blink.Append(engine::RenderTweens::ColorTo(*circle, hidden, 0));
  blink.Append(TweenExtensions::Wait(eighth));
  blink.SetLoops(-1);
  blink.Play();
}

void Fever::StopFever() {
  if (!_enabledByAb || !IsInFever) return;
  // Cleared before the hole and the character are told, so a repeated call returns at the guard
  // above.
  IsInFever = false;
  // The pending end and warning belong to this fever; left running they would end or blink a
  // later one.
  StopTask(_stopCoroutine);
  StopTask(_feverWillStopCoroutine);
  if (auto* circle = FeverCircle.get()) {
    engine::Tweens::Kill(*circle);
    engine::RenderTweens::FadeTo(*circle, 0, 0.5f);
    engine::Ref<engine::SpriteRenderer> circleRef(circle);
    // Switching off waits for the fade. The 0.5 s is shorter than CooldownSeconds, so a fever
    // started by the gauge cannot have its circle hidden by this older task.
    KestroCoroutine::RunDelayed(*this, 0.5f, [circleRef] {
      if (auto* c = circleRef.get()) c->gameObject().SetActive(false);
    });
  }
  engine::ParticleSystem* main = MainParticle.get();
  for (const auto& animation : _animations) {
    auto* particles = animation.get();
    if (!particles || particles == main) continue;
    particles->gameObject().SetActive(false);
    particles->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
  }
  // Unlike the other effects, the main one only stops emitting, so its live particles can play out
  // until the cooldown ends and its object is switched off.
  if (main) main->Stop(true, engine::ParticleStopBehavior::StopEmitting);
  engine::Ref<engine::ParticleSystem> mainRef(main);
  KestroCoroutine::RunDelayed(*this, CooldownSeconds, [this, mainRef] {
    if (auto* particles = mainRef.get()) particles->gameObject().SetActive(false);
    _isInFeverOffCooldown = false;
  });
  if (auto* hole = BlackHole.get()) hole->OnFeverStopped();
  if (auto* character = Character()) character->OnFeverStopped();
}

}  // namespace pluxo
