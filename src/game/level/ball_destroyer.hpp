#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// On a trigger volume: every bit that enters goes back to the object pool.
class BallDestroyer : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace pluxo
