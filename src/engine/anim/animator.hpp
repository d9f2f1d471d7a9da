#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/animation_clip.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// States and triggers of an Animator. JSON:
//   {"defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Animations/KidIdle", "speed": 1},
//               {"name": "Win", "clip": "Animations/KidWin", "next": "Idle"}],
//    "triggers": [{"name": "StartIdle", "state": "Idle"}, {"name": "StartWin", "state": "Win"}]}
// A trigger starts its state from whatever state is playing; "next" is the state that follows
// a clip that does not loop once it has played to its end.
struct AnimatorController {
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::string next;
  };
  struct Trigger {
    std::string name;
    std::string state;
  };
  std::string defaultState;
  std::vector<State> states;
  std::vector<Trigger> triggers;

  const State* FindState(std::string_view name) const;
  const State* FindState(int hash) const;
  const Trigger* FindTrigger(int hash) const;

  // Null with `error` set when malformed; clips are loaded from their asset paths.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);
  // Cached; null with one log line when missing or malformed.
  static std::shared_ptr<AnimatorController> Load(std::string_view assetPath);
};

// Plays an AnimatorController's states on this object's tree in game time. Disabling the
// component freezes the pose where it is; enabling it again carries on from there. A state's
// clip is bound to the tree once, so an object it names that is missing is reported once.
class Animator : public Component {
 public:
  // Asset path of the controller, loaded when the component wakes.
  std::string controllerPath;
  float speed = 1;

  // The animation system's id of a state or trigger name.
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<AnimatorController> controller);
  const AnimatorController* controller() const { return _controller.get(); }

  // Sets a trigger; the next update consumes it and starts its state (unless that state is
  // already playing). Unknown triggers are logged and ignored.
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  // Starts the state at once and poses the tree for it; `normalizedTime` in [0, 1].
  void Play(std::string_view stateName, float normalizedTime = 0);
  void Play(int stateHash, float normalizedTime = 0);

  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Played fraction of the current state's clip (grows past 1 for looping clips).
  float normalizedTime() const;

  // Advances by `dt` seconds of game time (Update calls it with the frame's delta time).
  void Advance(float dt);

  void Awake() override;
  void Update() override;

 private:
  void Enter(const AnimatorController::State& state, float normalizedTime);
  const BoundClip& Bound(const AnimatorController::State& state);

  std::shared_ptr<AnimatorController> _controller;
  const AnimatorController::State* _state = nullptr;
  // Each state's clip, bound to this tree the first time the state is entered.
  std::vector<BoundClip> _bound;
  float _time = 0;  // seconds into the current state
  std::vector<int> _pendingTriggers;
};

}  // namespace engine
