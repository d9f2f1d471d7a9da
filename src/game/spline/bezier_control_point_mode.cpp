/*
 * Converts joint modes to and from JSON through one table of names indexed by the enum's value.
 */
#include "game/spline/bezier_control_point_mode.hpp"

#include <array>
#include <string>

namespace pluxo::KestroSpline {

namespace {

// Must follow the order of the enum's values, since writing and reading both use the value as the
// index here.
constexpr std::array<const char*, 3> ModeNames = {"Free", "Aligned", "Mirrored"};

}  // namespace

void to_json(nlohmann::json& j, const BezierControlPointMode& mode) { j = ModeNames[static_cast<size_t>(mode)]; }

void from_json(const nlohmann::json& j, BezierControlPointMode& mode) {
  if (j.is_number_integer()) {
    const auto value = j.get<int64_t>();
    // Checked before the cast, so -1 or 3 falls through to the throw and leaves the mode as it
    // was.
    if (value >= 0 && value < static_cast<int64_t>(ModeNames.size())) {
      mode = static_cast<BezierControlPointMode>(value);
      return;
    }
  } else if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < ModeNames.size(); ++i) {
      if (name == ModeNames[i]) {
        mode = static_cast<BezierControlPointMode>(i);
        return;
      }
    }
  }
  throw nlohmann::json::other_error::create(501, "a control point mode is Free, Aligned or Mirrored, not " + j.dump(),
                                            &j);
}

}  // namespace pluxo::KestroSpline
