/*
 * Emits, moves and retires particles on the CPU. Two flags carry the state: _emitting means the
 * cycle still spawns, while _playing also covers live particles finishing after emission has
 * ended. Play, Stop, Pause and Clear only change flags and the particle list, for one system or
 * its whole tree; Simulate then does the work once per Update, ageing and removing old particles
 * before it spawns new ones through EmitOne.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {
constexpr float Gravity = 9.81f;
}  // namespace

// A range whose max is not above min gives min without drawing a random number.
float FloatRange::Pick() const { return max > min ? Random::Range(min, max) : min; }

// Keys must be in increasing time order. With keys at 0 and 0.5, t = 0.25 blends them half and
// half; outside the keys the nearest end colour holds. Two keys at the same time make a hard step.
Color ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
    }
  }
  return keys.back().color;
}

void ParticleSystem::OnEnable() {
  SceneRenderables::Add(*this, _slot);
  // Only this system starts, since each child has its own playOnAwake. One that was still emitting
  // when disabled carries on, because Play ignores it.
  if (playOnAwake) Play(false);
}
void ParticleSystem::OnDisable() { SceneRenderables::Remove(*this, _slot); }
ParticleSystem::~ParticleSystem() { SceneRenderables::Remove(*this, _slot); }

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // In place, inactive systems too: playing or stopping a tree allocates nothing.
  gameObject().ForEachComponentInChildren<ParticleSystem>(f, true);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
    // Resuming keeps the cycle time and the emitting flag, so a system paused while its last
    // particles finish does not begin to emit again.
    if (p._paused) {
      p._paused = false;
      return;
    }
    if (p._emitting) return;
    p._playing = p._emitting = true;
    p._time = 0;
    p._emitAccumulator = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachSystem(withChildren, [behavior](ParticleSystem& p) {
    p._emitting = false;
    p._paused = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p._particles.clear();
    // Stays true while particles live, so that Simulate keeps ageing them until none are left.
    p._playing = !p._particles.empty();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
    if (p._playing) p._paused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& p) {
    p._particles.clear();
    if (!p._emitting) p._playing = false;
  });
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
  if (!_particles.empty()) _playing = true;
}

void ParticleSystem::EmitOne() {
  // A negative maximum counts as 0 and returns here, so the casts to size_t below see only
  // positive values.
  if (static_cast<int>(_particles.size()) >= std::max(0, maxParticles)) return;
  // Room for the most the system may hold, taken once, so emitting never allocates in play.
  if (_particles.capacity() < static_cast<size_t>(maxParticles)) _particles.reserve(static_cast<size_t>(maxParticles));
  // A direction inside the cone around +z.
  float halfAngle = std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
  float cosMax = std::cos(halfAngle);
  // Picking z evenly between cos(halfAngle) and 1 spreads directions evenly over the spherical
  // cap; picking the angle evenly would crowd them around the axis.
  float z = Random::Range(cosMax, 1.0f);
  float phi = Random::Range(0.0f, 2 * Mathf::PI);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  Vector3 dir{r * std::cos(phi), r * std::sin(phi), z};
  Vector3 origin = shapeRadius > 0 ? Random::insideUnitSphere() * shapeRadius : Vector3{};
  Particle p;
  p.position = origin;
  p.velocity = dir * startSpeed.Pick();
  // World particles are placed once, at birth, and stay behind when the transform moves; local
  // ones follow it through WorldPosition.
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().TransformPoint(origin);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  // The floor keeps age / lifetime in CurrentColor from dividing by zero.
  p.lifetime = std::max(0.001f, startLifetime.Pick());
  p.size = startSize.Pick();
  p.startColor = startColor;
  _particles.push_back(p);
}

void ParticleSystem::Update() { Simulate(scene().time.deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (_paused || !_playing || !(dt > 0)) return;
  // Age and move the live particles.
  Vector3 gravity = Vector3::down() * (Gravity * gravityModifier);
  // Gravity points down in the world, so local particles need it turned into the transform's axes.
  if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing before emission frees room under maxParticles for this frame's new particles.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_emitting) {
    float cycle = std::max(0.0001f, duration);
    float remaining = dt;
    // Walk the cycle in pieces so bursts and cycle ends inside one long frame all happen.
    while (remaining > 0 && _emitting) {
      float step = std::min(remaining, cycle - _time);
      float from = _time, to = _time + step;
      // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches
      // 1.12, emits one and keeps 0.12.
      _emitAccumulator += rateOverTime * step;
      int n = static_cast<int>(_emitAccumulator);
      _emitAccumulator -= static_cast<float>(n);
      for (int i = 0; i < n; ++i) EmitOne();
      // Each piece takes bursts from its start up to but not including its end, so one on a
      // boundary fires once. The piece that ends the cycle also takes bursts timed at or past that
      // end.
      bool cycleEnds = to >= cycle - 1e-6f;
      for (const ParticleBurst& b : bursts)
        if (b.time >= from && (b.time < to || cycleEnds)) Emit(b.count);
      _time = to;
      remaining -= step;
      if (cycleEnds) {
        if (loop) {
          _time = 0;
        } else {
          _emitting = false;
        }
      }
    }
  }
  _playing = _emitting || !_particles.empty();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  if (!colorOverLifetime.keys.empty()) c = c * colorOverLifetime.Evaluate(p.age / p.lifetime);
  return c;
}

}  // namespace engine
