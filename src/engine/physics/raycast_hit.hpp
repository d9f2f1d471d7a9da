#pragma once

#include "engine/math/vector.hpp"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
};

}  // namespace engine
