#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

class GameController;

// The death trigger of a character variant: a bit that enters it is freed into the level's
// holder of loose bits and reported to the game controller as a death.
class ProtectBallCollider : public engine::Component {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<GameController> _game;
};

}  // namespace pluxo
