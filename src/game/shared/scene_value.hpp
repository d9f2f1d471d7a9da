#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

namespace pluxo {

// What a scene-set number must be.
enum class SceneValueRule { Finite, NonNegative, Positive };

// `value` when it keeps `rule`; otherwise one log line naming the owner and the field, and
// `fallback`. Components check their scene-set numbers with it when they wake.
float CheckedSceneValue(std::string_view owner, std::string_view field, float value, float fallback,
                        SceneValueRule rule = SceneValueRule::NonNegative);

// One line for each scene reference that is not set: "[owner] name is missing; consequence".
void LogMissingReferences(std::string_view owner, std::initializer_list<std::pair<const char*, bool>> references,
                          std::string_view consequence);

}  // namespace pluxo
