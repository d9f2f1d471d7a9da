#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace pluxo::Animate {

// What a path follower does at the end of its path: stop there, start over, or turn back.
enum class SplineWalkerMode : uint8_t { Once = 0, Loop = 1, PingPong = 2 };

// By name ("Once", "Loop", "PingPong") or by value (0, 1, 2); anything else throws nlohmann's
// exceptions, which field reading reports.
void to_json(nlohmann::json& j, const SplineWalkerMode& mode);
void from_json(const nlohmann::json& j, SplineWalkerMode& mode);

}  // namespace pluxo::Animate
