/*
 * Turns clip JSON into sorted keyframe curves and applies them to a transform hierarchy. Load
 * fetches the text, has FromJson check it and caches the result by path. A BoundClip then resolves
 * each curve's path once, and Sample evaluates the bound curves at a given time and writes local
 * position, rotation or scale. Evaluate relies on the key order that FromJson sets up, so curves
 * built in other ways must be sorted too.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

Vector3 ClipCurve::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly between the first and last keys, so next is
  // neither begin nor end and next - 1 is valid.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKeyframe& k) { return t < k.time; });
  const ClipKeyframe& b = *next;
  const ClipKeyframe& a = *(next - 1);
  float span = b.time - a.time;
  // With keys at 1 s and 3 s, a time of 1.5 s gives a fraction of 0.25.
  return Vector3::LerpUnclamped(a.value, b.value, span > 0 ? (time - a.time) / span : 1);
}

float AnimationClip::WrapTime(float seconds) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(seconds, 0.0f, length);
  float t = std::fmod(seconds, length);
  // fmod keeps the sign of its input, which negative speeds can make negative: for a length of 2,
  // -0.5 becomes 1.5.
  return t < 0 ? t + length : t;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string name, std::string& error) {
  if (!j.is_object()) {
    error = "a clip is a JSON object";
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  // Missing fields, wrong types and the checks below all throw, and the catch turns them into an
  // error text and null, so a half-built clip is never returned.
  try {
    clip->loop = j.value("loop", false);
    const nlohmann::json& curves = j.at("curves");
    if (!curves.is_array()) throw std::runtime_error("\"curves\" is not an array");
    float lastKey = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
      const auto& c = curves[i];
      ClipCurve curve;
      curve.path = c.value("path", "");
      std::string property = c.at("property").get<std::string>();
      if (property == "localPosition")
        curve.property = AnimatedProperty::LocalPosition;
      else if (property == "localRotation")
        curve.property = AnimatedProperty::LocalRotation;
      else if (property == "localScale")
        curve.property = AnimatedProperty::LocalScale;
      else
        throw std::runtime_error("curve " + std::to_string(i) + ": unknown property \"" + property + "\"");
      for (const auto& k : c.at("keys")) {
        ClipKeyframe key{k.at("t").get<float>(), k.at("v").get<Vector3>()};
        if (!std::isfinite(key.time) || !key.value.IsFinite())
          throw std::runtime_error("curve " + std::to_string(i) + ": a key is not a finite number");
        curve.keys.push_back(key);
      }
      if (curve.keys.empty()) throw std::runtime_error("curve " + std::to_string(i) + " has no keys");
      // The stable sort keeps keys of equal time in file order. Between other keys, such a pair
      // makes a jump: the curve arrives at the first value and leaves from the second.
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const ClipKeyframe& a, const ClipKeyframe& b) { return a.time < b.time; });
      lastKey = std::max(lastKey, curve.keys.back().time);
      clip->curves.push_back(std::move(curve));
    }
    // Without an explicit length the latest key of all curves decides: curves ending at 1.2 and 2
    // s give 2.
    clip->length = j.contains("length") ? j["length"].get<float>() : lastKey;
    if (!std::isfinite(clip->length) || clip->length < 0) throw std::runtime_error("\"length\" must be 0 or more");
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view assetPath) {
  static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> cache;
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;
  auto text = AssetDatabase::Instance().LoadText(assetPath);
  if (!text) {
    Log::Error("[Animation] No clip \"" + std::string(assetPath) + "\"");
    return nullptr;
  }
  std::string error;
  std::shared_ptr<AnimationClip> clip;
  try {
    clip = FromJson(nlohmann::json::parse(*text), std::string(assetPath), error);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  if (!clip) {
    Log::Error("[Animation] Clip \"" + std::string(assetPath) + "\" is malformed: " + error);
    return nullptr;
  }
  // Only successes are cached, so a failed path is loaded and logged again on the next call.
  // Callers of one path share a single clip object.
  cache.emplace(std::string(assetPath), clip);
  return clip;
}

namespace {

// Walks one name at a time, so "Arm/Hand" looks for Arm and then for Hand below it. An empty path
// yields the root itself, and a failed step yields null.
Transform* FindPath(Transform& root, const std::string& path) {
  Transform* t = &root;
  size_t start = 0;
  while (t && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    t = t->Find(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return t;
}

}  // namespace

BoundClip::BoundClip(std::shared_ptr<const AnimationClip> clip, Transform& root) : _clip(std::move(clip)) {
  if (!_clip) return;
  std::vector<const std::string*> missing;
  for (const ClipCurve& c : _clip->curves) {
    Transform* target = FindPath(root, c.path);
    if (!target) {
      const bool told = std::any_of(missing.begin(), missing.end(), [&](const std::string* m) { return *m == c.path; });
      if (!told) {
        Log::Warning("[Animation] Clip \"" + _clip->name + "\": no object \"" + c.path + "\"; its curves are skipped");
        missing.push_back(&c.path);
      }
      continue;
    }
    // The stored pointer leads into the clip's curves vector; _clip keeps the clip alive, but the
    // vector must not change while bound.
    _targets.emplace_back(&c, target);
  }
}

void BoundClip::Sample(float time) const {
  for (const auto& [curve, ref] : _targets) {
    Transform* target = ref.get();
    // A target that is gone is skipped, and the remaining curves still apply.
    if (!target) continue;
    Vector3 v = curve->Evaluate(time);
    switch (curve->property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(v);
        break;
      case AnimatedProperty::LocalRotation:
        // Rotation keys are blended as Euler angles, so 0 to 360 makes a full turn, and 350 to 10
        // goes back through 180.
        target->SetLocalEulerAngles(v);
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(v);
        break;
    }
  }
}

}  // namespace engine
