/*
 * Converts force modes to and from their names through one table, used in both directions.
 */
#include "game/animate/force_mode_json.hpp"

#include <array>
#include <string>

namespace {

// The order must match the values of engine::ForceMode, because an index is cast straight to the
// enum: "Impulse" is read as value 2.
constexpr std::array<const char*, 4> ForceModeNames = {"Force", "Acceleration", "Impulse", "VelocityChange"};

}  // namespace

void nlohmann::adl_serializer<engine::ForceMode>::to_json(json& j, const engine::ForceMode& mode) {
  j = ForceModeNames[static_cast<size_t>(mode)];
}

void nlohmann::adl_serializer<engine::ForceMode>::from_json(const json& j, engine::ForceMode& mode) {
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < ForceModeNames.size(); ++i) {
      if (name == ForceModeNames[i]) {
        mode = static_cast<engine::ForceMode>(i);
        return;
      }
    }
  }
  // Reached for non-text and unknown names alike, including a different letter case; mode is left
  // unchanged.
  throw json::other_error::create(
      501, "a force mode is Force, Acceleration, Impulse or VelocityChange, not " + j.dump(), &j);
}
