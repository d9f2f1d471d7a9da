#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/material.hpp"
#include "engine/render/scene_renderables.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A value picked uniformly in [min, max] for each new particle.
struct FloatRange {
  float min = 0, max = 0;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

// Colour keys over a particle's life (t from 0 to 1), interpolated linearly.
struct ColorGradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;  // white when there are no keys
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 1;
};

enum class SimulationSpace : uint8_t { Local, World };
enum class ParticleStopBehavior : uint8_t { StopEmitting, StopEmittingAndClear };

// Emits camera-facing particles from a cone around the transform's +z. Simulated in game time
// in Update; drawn by the renderer.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color startColor = Color::white();
  };

  // Main settings.
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1};
  FloatRange startSpeed{1};
  FloatRange startSize{0.1f};
  Color startColor = Color::white();
  float gravityModifier = 0;  // times 9.81 down
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  // Emission.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // Shape: a cone of `shapeAngle` degrees around +z (0 straight, 90 a hemisphere, 180 all
  // round) from a sphere of `shapeRadius` at the origin.
  float shapeAngle = 25;
  float shapeRadius = 0;
  // Colour over lifetime, multiplied with the start colour when it has keys.
  ColorGradient colorOverLifetime;
  // Look.
  std::shared_ptr<Texture> texture;  // null: soft round dots
  BlendMode blend = BlendMode::Transparent;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);

  bool isPlaying() const { return _playing; }  // emitting, or live particles still finishing
  bool isEmitting() const { return _emitting; }
  bool isPaused() const { return _paused; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  // Seconds into the current cycle.
  float time() const { return _time; }
  // A particle's position and colour now, in world space.
  Vector3 WorldPosition(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

  // Advances the simulation by `dt` seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~ParticleSystem() override;

 private:
  template <class F>
  void ForEachSystem(bool withChildren, F&& f);
  void EmitOne();

  std::vector<Particle> _particles;
  float _time = 0;
  float _emitAccumulator = 0;
  bool _playing = false;
  bool _emitting = false;
  bool _paused = false;
  SceneRenderables::Slot _slot;
};

}  // namespace engine
