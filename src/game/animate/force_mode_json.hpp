#pragma once

#include <nlohmann/json.hpp>

#include "engine/physics/force_mode.hpp"

// The push components' "Mode" field by name: "Force", "Acceleration", "Impulse" or
// "VelocityChange"; anything else throws nlohmann's exceptions, which field reading reports.
template <>
struct nlohmann::adl_serializer<engine::ForceMode> {
  static void to_json(json& j, const engine::ForceMode& mode);
  static void from_json(const json& j, engine::ForceMode& mode);
};
