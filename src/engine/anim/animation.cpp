/*
 * Plays one named clip at a time by binding its curves to transforms under this object and
 * sampling them as time passes. Awake loads the listed clips, Start may begin the default one, and
 * Update drives Advance. _playing points into _states, so code that grows the vector must look the
 * state up again.
 */
#include "engine/anim/animation.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

void Animation::Awake() {
  for (const ClipEntry& e : clips)
    if (auto clip = AnimationClip::Load(e.clip)) AddClip(clip, e.name, e.speed);
}

void Animation::Start() {
  if (playAutomatically && !_playing && !defaultClip.empty()) Play(defaultClip);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name, float speed) {
  if (!clip) return;
  // Copied before push_back, which can leave _playing dangling.
  std::string playingName = _playing ? _playing->name : std::string();
  if (ClipState* existing = GetState(name)) {
    existing->clip = std::move(clip);
    existing->speed = speed;
  } else {
    _states.push_back({std::move(name), std::move(clip), speed, 0});
  }
  // The vector may have moved: find the playing state again.
  _playing = playingName.empty() ? nullptr : GetState(playingName);
}

Animation::ClipState* Animation::GetState(std::string_view name) {
  for (ClipState& s : _states)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  if (name.empty()) name = defaultClip;
  ClipState* s = GetState(name);
  if (!s) {
    Log::Warning("[Animation] " + gameObject().name + ": no clip \"" + std::string(name) + "\"");
    return false;
  }
  _playing = s;
  // Paths are resolved here, once per Play; objects added later are not picked up until the next
  // Play.
  _bound = BoundClip(s->clip, transform());
  s->time = 0;
  _bound.Sample(0);
  return true;
}

void Animation::Stop() {
  _playing = nullptr;
  _bound = {};
}

void Animation::Update() { Advance(scene().time.deltaTime); }

void Animation::Advance(float dt) {
  if (!_playing) return;
  ClipState& s = *_playing;
  s.time += dt * s.speed;
  // s.time itself is not wrapped: 2.5 s into a looping 1 s clip samples at 0.5.
  _bound.Sample(s.clip->WrapTime(s.time));
  // A clip that does not loop stops at its end, holding its last pose.
  if (!s.clip->loop && s.time >= s.clip->length) Stop();
}

}  // namespace engine
