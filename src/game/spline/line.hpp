#pragma once

#include "engine/math/vector.hpp"

namespace pluxo::KestroSpline {

// Two points, as the authoring views draw them.
struct Line {
  engine::Vector3 p0;
  engine::Vector3 p1;
};

}  // namespace pluxo::KestroSpline
