#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace pluxo::KestroSpline {

// How a joint of a spline keeps its two tangent points: untouched, on one line, or mirrored.
enum class BezierControlPointMode : uint8_t { Free = 0, Aligned = 1, Mirrored = 2 };

// By name ("Free", "Aligned", "Mirrored") or by value (0, 1, 2); anything else throws nlohmann's
// exceptions, which field reading reports.
void to_json(nlohmann::json& j, const BezierControlPointMode& mode);
void from_json(const nlohmann::json& j, BezierControlPointMode& mode);

}  // namespace pluxo::KestroSpline
