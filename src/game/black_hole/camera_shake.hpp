#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The death flash and camera wobble, on the main camera.
class CameraShake : public engine::Component {
 public:
  void ShakeIt();
};

}  // namespace pluxo
