#pragma once

#include <string_view>

namespace pluxo {

// What a scene-set number must be.
enum class SceneValueRule { Finite, NonNegative, Positive };

// `value` when it keeps `rule`; otherwise one log line naming the owner and the field, and
// `fallback`. Components check their scene-set numbers with it when they wake.
float CheckedSceneValue(std::string_view owner, std::string_view field, float value, float fallback,
                        SceneValueRule rule = SceneValueRule::NonNegative);

}  // namespace pluxo
