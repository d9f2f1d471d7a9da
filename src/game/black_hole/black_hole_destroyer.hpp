#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

class BlackHole;

// The hole's swallowing volume: a bit that falls in pays its gems, goes back to the pool and
// feeds the fever gauge by its size.
class BlackHoleDestroyer : public engine::Component {
 public:
  static constexpr float ScaleFactor = 19;
  static constexpr float SphereFactor = 0.72f;

  engine::Ref<pluxo::BlackHole> BlackHole;

  // The size measure of a swallowed bit of this world scale.
  static engine::Vector3 SwallowMeasure(engine::Vector3 lossyScale, bool isSphere);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace pluxo
