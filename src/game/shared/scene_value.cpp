/*
 * Guards components against bad scene data: numbers are replaced by a fallback and absent
 * references are reported, each with an error line.
 */
#include "game/shared/scene_value.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"

namespace pluxo {

float CheckedSceneValue(std::string_view owner, std::string_view field, float value, float fallback,
                        SceneValueRule rule) {
  const char* wanted = nullptr;
  // Finiteness comes first because NaN compares false with everything and would pass both range
  // tests. Under Positive, a value of 0 with fallback 1 is logged and gives 1.
  if (!std::isfinite(value))
    wanted = "a finite number";
  else if (rule == SceneValueRule::NonNegative && value < 0)
    wanted = "not negative";
  else if (rule == SceneValueRule::Positive && value <= 0)
    wanted = "above 0";
  if (!wanted) return value;
  engine::Log::Error("[" + std::string(owner) + "] " + std::string(field) + " " + std::to_string(value) + " must be " +
                     wanted + "; using " + std::to_string(fallback));
  return fallback;
}

void LogMissingReferences(std::string_view owner, std::initializer_list<std::pair<const char*, bool>> references,
                          std::string_view consequence) {
  // Goes through the whole list, so several gaps show at once; the caller must act on them itself.
  for (const auto& [name, isSet] : references)
    if (!isSet) engine::Log::Error("[" + std::string(owner) + "] " + name + " is missing; " + std::string(consequence));
}

}  // namespace pluxo
