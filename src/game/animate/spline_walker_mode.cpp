/*
 * Stores walker modes in JSON as names, and reads them back from a name or a number.
 */
#include "game/animate/spline_walker_mode.hpp"

#include <array>
#include <string>

namespace pluxo::Animate {

namespace {

// Indexed by the enum's value, so the order must follow SplineWalkerMode.
constexpr std::array<const char*, 3> ModeNames = {"Once", "Loop", "PingPong"};

}  // namespace

void to_json(nlohmann::json& j, const SplineWalkerMode& mode) { j = ModeNames[static_cast<size_t>(mode)]; }

void from_json(const nlohmann::json& j, SplineWalkerMode& mode) {
  if (j.is_number_integer()) {
    const auto value = j.get<int64_t>();
    if (value >= 0 && value < static_cast<int64_t>(ModeNames.size())) {
      mode = static_cast<SplineWalkerMode>(value);
      return;
    }
  } else if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    for (size_t i = 0; i < ModeNames.size(); ++i) {
      if (name == ModeNames[i]) {
        mode = static_cast<SplineWalkerMode>(i);
        return;
      }
    }
  }
  // Reached by an integer outside 0 to 2, an unknown or differently cased name, and every other
  // JSON type; mode is still unchanged.
  throw nlohmann::json::other_error::create(501, "a walker mode is Once, Loop or PingPong, not " + j.dump(), &j);
}

}  // namespace pluxo::Animate
