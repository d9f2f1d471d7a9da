#pragma once

#include <nlohmann/json.hpp>

#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// JSON forms for component fields: an ease or loop type by name ("InOutSine", "Yoyo"), a curve
// as an array of keys {"time", "value", "inTangent", "outTangent"} (tangents default to 0).
// Unknown names and malformed keys throw nlohmann's exceptions, which field reading reports.
void to_json(nlohmann::json& j, const Ease& ease);
void from_json(const nlohmann::json& j, Ease& ease);
void to_json(nlohmann::json& j, const LoopType& type);
void from_json(const nlohmann::json& j, LoopType& type);
void to_json(nlohmann::json& j, const AnimationCurve& curve);
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace engine
