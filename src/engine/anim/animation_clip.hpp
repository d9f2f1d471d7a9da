#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

enum class AnimatedProperty : uint8_t { LocalPosition, LocalRotation, LocalScale };

struct ClipKeyframe {
  float time = 0;
  Vector3 value;  // rotations as Euler degrees, interpolated per angle (so 0 -> 360 is a full turn)
};

// One property of one object of the animated tree, keyed over time and interpolated linearly.
struct ClipCurve {
  std::string path;  // child names from the animated object, "Body/Arm"; "" is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<ClipKeyframe> keys;  // sorted by time

  Vector3 Evaluate(float time) const;
};

// An authored clip of local poses. JSON:
//   {"length": 1.0, "loop": true,
//    "curves": [{"path": "Arm", "property": "localRotation",
//                "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0, 45]}]}]}
// "property" is "localPosition", "localRotation" (Euler degrees) or "localScale"; a missing
// "length" is the last key's time.
class AnimationClip {
 public:
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<ClipCurve> curves;

  // Null with `error` set when the JSON does not describe a clip.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string name, std::string& error);
  // From the asset at `assetPath` (cached); null with one log line when missing or malformed.
  static std::shared_ptr<AnimationClip> Load(std::string_view assetPath);

  // Clip time for `seconds` of play: wrapped when looping, held at the end otherwise.
  float WrapTime(float seconds) const;
};

// A clip bound to the transforms of one animated tree. An object the clip names that is missing
// is reported once, and its curves are skipped; objects destroyed later are skipped silently.
class BoundClip {
 public:
  BoundClip() = default;
  BoundClip(std::shared_ptr<const AnimationClip> clip, Transform& root);

  const AnimationClip* clip() const { return _clip.get(); }
  // Poses the tree at clip time `time` (already wrapped).
  void Sample(float time) const;

 private:
  std::shared_ptr<const AnimationClip> _clip;
  std::vector<std::pair<const ClipCurve*, Ref<Transform>>> _targets;
};

}  // namespace engine
