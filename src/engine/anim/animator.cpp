/*
 * Plays keyframed clips on an object's tree through a small state machine read from JSON. Load
 * turns an asset into a shared, cached controller, and SetController hands it to a component and
 * enters the default state. Advance then consumes pending triggers, moves the clock, follows a
 * finished clip to its next state and poses the tree. States are started through Enter, which sets
 * _state and _time together. _state points into the controller's state list, so that list must not
 * change while an Animator holds it.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

int Animator::StringToHash(std::string_view name) {
  // FNV-1a, folded into a non-negative int.
  uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
    // disturb the upper 24 bits of the hash.
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  // Dropping the top bit keeps the id non-negative: "a" hashes to 0xE40C292C and becomes
  // 0x640C292C.
  return static_cast<int>(h & 0x7fffffffu);
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
  for (const State& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// If two names share an id, the first in the list wins.
const AnimatorController::State* AnimatorController::FindState(int hash) const {
  for (const State& s : states)
    if (Animator::StringToHash(s.name) == hash) return &s;
  return nullptr;
}

const AnimatorController::Trigger* AnimatorController::FindTrigger(int hash) const {
  for (const Trigger& t : triggers)
    if (Animator::StringToHash(t.name) == hash) return &t;
  return nullptr;
}

// `error` must be empty on entry, because success is decided at the end by whether it still is.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  try {
    for (const auto& s : j.at("states")) {
      State state;
      state.name = s.at("name").get<std::string>();
      state.speed = s.value("speed", 1.0f);
      state.next = s.value("next", "");
      std::string clipPath = s.at("clip").get<std::string>();
      state.clip = AnimationClip::Load(clipPath);
      if (!state.clip) throw std::runtime_error("state \"" + state.name + "\": clip \"" + clipPath + "\" did not load");
      c->states.push_back(std::move(state));
    }
    if (j.contains("triggers"))
      for (const auto& t : j["triggers"])
        c->triggers.push_back({t.at("name").get<std::string>(), t.at("state").get<std::string>()});
    c->defaultState = j.value("defaultState", c->states.empty() ? std::string() : c->states.front().name);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  // Names are checked only after all states are read, so a state may name a next state listed
  // below it. An empty name passes as "no state", except for a trigger, which must lead somewhere.
  // With several faults the last one found is reported.
  auto known = [&](const std::string& name) { return name.empty() || c->FindState(name); };
  if (!known(c->defaultState)) error = "default state \"" + c->defaultState + "\" does not exist";
  for (const State& s : c->states)
    if (!known(s.next)) error = "state \"" + s.name + "\": next state \"" + s.next + "\" does not exist";
  for (const Trigger& t : c->triggers)
    if (!c->FindState(t.state)) error = "trigger \"" + t.name + "\": state \"" + t.state + "\" does not exist";
  return error.empty() ? c : nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view assetPath) {
  static std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> cache;
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  auto text = AssetDatabase::Instance().LoadText(assetPath);
  if (!text) {
    Log::Error("[Animator] No controller \"" + std::string(assetPath) + "\"");
    return nullptr;
  }
  std::string error;
  std::shared_ptr<AnimatorController> c;
  try {
    c = FromJson(nlohmann::json::parse(*text), error);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  if (!c) {
    Log::Error("[Animator] Controller \"" + std::string(assetPath) + "\" is malformed: " + error);
    return nullptr;
  }
  // Only successes are cached, so a path that failed is read and logged again on the next call.
  cache.emplace(std::string(assetPath), c);
  return c;
}

void Animator::Awake() {
  // A controller set before waking takes precedence over controllerPath.
  if (!_controller && !controllerPath.empty()) SetController(AnimatorController::Load(controllerPath));
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  _controller = std::move(controller);
  // _state and _bound refer to the old controller's states, so both are reset before a new state
  // is entered.
  _state = nullptr;
  _bound.clear();
  if (_controller) _bound.resize(_controller->states.size());
  _pendingTriggers.clear();
  if (_controller)
    if (const auto* s = _controller->FindState(_controller->defaultState)) Enter(*s, 0);
}

void Animator::SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

void Animator::SetTrigger(int hash) {
  if (!_controller || !_controller->FindTrigger(hash)) {
    Log::Warning("[Animator] " + gameObject().name + ": no trigger with id " + std::to_string(hash));
    return;
  }
  // A trigger already pending keeps its place: setting A, B, A leaves A, B.
  if (std::find(_pendingTriggers.begin(), _pendingTriggers.end(), hash) == _pendingTriggers.end())
    _pendingTriggers.push_back(hash);
}

void Animator::ResetTrigger(std::string_view name) { std::erase(_pendingTriggers, StringToHash(name)); }

void Animator::Play(std::string_view stateName, float normalizedTime) { Play(StringToHash(stateName), normalizedTime); }

void Animator::Play(int stateHash, float normalizedTime) {
  const AnimatorController::State* s = _controller ? _controller->FindState(stateHash) : nullptr;
  if (!s) {
    Log::Warning("[Animator] " + gameObject().name + ": no state with id " + std::to_string(stateHash));
    return;
  }
  Enter(*s, normalizedTime);
}

const BoundClip& Animator::Bound(const AnimatorController::State& state) {
  // The state's position in the controller's list is its slot in _bound, so `state` must be an
  // element of that list, not a copy.
  BoundClip& bound = _bound[static_cast<size_t>(&state - _controller->states.data())];
  if (!bound.clip()) bound = BoundClip(state.clip, transform());
  return bound;
}

void Animator::Enter(const AnimatorController::State& state, float normalizedTime) {
  _state = &state;
  // Starting at 0.5 in a 2 second clip gives 1 second.
  _time = std::clamp(normalizedTime, 0.0f, 1.0f) * state.clip->length;
  Bound(state).Sample(state.clip->WrapTime(_time));
}

const std::string& Animator::currentStateName() const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::string none;
  return _state ? _state->name : none;
}

float Animator::normalizedTime() const {
  if (!_state || _state->clip->length <= 0) return 0;
  return _time / _state->clip->length;
}

void Animator::Update() { Advance(scene().time.deltaTime); }

void Animator::Advance(float dt) {
  if (!_controller) return;
  // Triggers in the order they were set; the last one wins.
  std::vector<int> triggers;
  // The swap empties the pending list, so a trigger is used up here even when its state is already
  // playing.
  triggers.swap(_pendingTriggers);
  for (int hash : triggers) {
    const auto* t = _controller->FindTrigger(hash);
    const auto* s = t ? _controller->FindState(t->state) : nullptr;
    if (s && s != _state) Enter(*s, 0);
  }
  if (!_state) return;
  _time += dt * speed * _state->speed;
  const AnimationClip& clip = *_state->clip;
  if (!clip.loop && _time >= clip.length && !_state->next.empty()) {
    // Time past the end carries over: at 0.95 s of a 1 s clip, a step of 0.1 s starts the next
    // state at 0.05 s. Enter resets _time, so it is set afterwards. One call follows at most one
    // "next".
    float over = _time - clip.length;
    // The result is dereferenced unchecked: FromJson has made sure that next exists, and a
    // controller built by hand must do the same.
    Enter(*_controller->FindState(_state->next), 0);
    _time = over;
  }
  Bound(*_state).Sample(_state->clip->WrapTime(_time));
}

}  // namespace engine
