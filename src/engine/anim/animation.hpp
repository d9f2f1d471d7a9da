#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Plays named clips directly, one at a time, each with its own speed. Disabling the
// component freezes the pose.
class Animation : public Component {
 public:
  struct ClipState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    float time = 0;  // seconds played
  };
  // How templates name clips: {"name": "Spin", "clip": "Animations/Spin", "speed": 1}.
  struct ClipEntry {
    std::string name;
    std::string clip;
    float speed = 1;
  };

  std::vector<ClipEntry> clips;  // loaded when the component wakes
  std::string defaultClip;       // played on the first run when playAutomatically is set
  bool playAutomatically = true;

  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name, float speed = 1);
  // Plays the named clip from its start (the default clip when `name` is empty); false, with
  // a log line, when there is no such clip.
  bool Play(std::string_view name = {});
  void Stop();
  bool isPlaying() const { return _playing != nullptr; }
  bool IsPlaying(std::string_view name) const { return _playing && _playing->name == name; }
  ClipState* GetState(std::string_view name);

  // Advances by `dt` seconds of game time (Update calls it with the frame's delta time).
  void Advance(float dt);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<ClipState> _states;
  ClipState* _playing = nullptr;
  BoundClip _bound;
};

}  // namespace engine
