#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace pluxo {

// Turns the animation parameters of one child of a piece parameter file into the components of
// that child's template node:
//   "Animations": [ { "type": "MoveAnimate", "Duration": 3, "Mode": "PingPong", ... } ],
//   "Spline": { "Points": [[x, y, z], ...], "Modes": ["Free", ...], "Loop": false, "IsYAllowed": false }
// An animation names one of the piece animation types and only fields of that type, each read
// as the game reads it; its times ("Duration", "RotateTime", "MoveTime", "TotalTime") are above
// 0. A spline has 3n + 1 points (n >= 1), n + 1 joint modes (all "Free" when left out), and is
// built through the spline's editing operations, so the modes hold on the stored points.
// A "MoveAnimate" needs a spline on its child. Throws std::runtime_error naming `where` and the
// faulty member.
nlohmann::json AuthorChildComponents(const nlohmann::json& child, const std::string& where);

}  // namespace pluxo
