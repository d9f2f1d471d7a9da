/*
 * Converts eases, loop types and curves to and from JSON through the to_json and from_json
 * overloads that nlohmann's library finds by argument type. Enums travel as names and a curve as
 * an array of key objects; input that doesn't fit is refused by throwing.
 */
#include "engine/tween/tween_json.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Indexed by the enum's value in both directions, so the order must match LoopType.
const char* const kLoopNames[] = {"Restart", "Yoyo", "Incremental"};

float FiniteNumber(const nlohmann::json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  float v = j.at(key).get<float>();
  // A number too large for float, such as 1e300, turns into infinity in the conversion and is
  // stopped here.
  if (!std::isfinite(v))
    throw nlohmann::json::other_error::create(501, std::string("curve key ") + key + " is not finite", &j);
  return v;
}

}  // namespace

void to_json(nlohmann::json& j, const Ease& ease) { j = EaseName(ease); }

void from_json(const nlohmann::json& j, Ease& ease) {
  std::string name = j.get<std::string>();
  if (!ParseEase(name.c_str(), ease))
    throw nlohmann::json::other_error::create(501, "unknown ease \"" + name + "\"", &j);
}

void to_json(nlohmann::json& j, const LoopType& type) { j = kLoopNames[static_cast<int>(type)]; }

void from_json(const nlohmann::json& j, LoopType& type) {
  std::string name = j.get<std::string>();
  for (int i = 0; i < 3; ++i)
    if (name == kLoopNames[i]) {
      type = static_cast<LoopType>(i);
      return;
    }
  throw nlohmann::json::other_error::create(501, "unknown loop type \"" + name + "\"", &j);
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  // Set first so that a curve without keys is written as [] and not as null.
  j = nlohmann::json::array();
  for (const Keyframe& k : curve.keys())
    j.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  if (!j.is_array()) throw nlohmann::json::type_error::create(302, "a curve is an array of keys", &j);
  std::vector<Keyframe> keys;
  keys.reserve(j.size());
  for (const nlohmann::json& k : j) {
    if (!k.is_object()) throw nlohmann::json::type_error::create(302, "a curve key is an object", &k);
    if (!k.contains("time") || !k.contains("value"))
      throw nlohmann::json::other_error::create(501, "a curve key needs \"time\" and \"value\"", &k);
    keys.push_back({FiniteNumber(k, "time", 0), FiniteNumber(k, "value", 0), FiniteNumber(k, "inTangent", 0),
                    FiniteNumber(k, "outTangent", 0)});
  }
  // Assigned only after all keys have been read, so a throw leaves the old curve as it was.
  curve = AnimationCurve(std::move(keys));
}

}  // namespace engine
