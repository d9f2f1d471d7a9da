#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// A layer-switch volume: bits that enter it move to LayerOnEnter, bits that leave it to LayerOnExit.
class ChangeBallLayer : public engine::Component {
 public:
  int LayerOnEnter = 0;
  int LayerOnExit = 0;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace pluxo
