#pragma once

#include "engine/physics/rigidbody.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

// On a kinematic bit that an animation holds: the first hit by another bit breaks it loose
// into the level's holder of loose bits, where it falls and tumbles freely.
class BitStopper : public engine::Component {
 public:
  static constexpr const char* KilledAnimRootName = "KilledAnimRoot";
  static constexpr const char* PoolkeepName = "Poolkeep";

  bool movedOnce() const { return _movedOnce; }

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Rigidbody> _rb;
  bool _movedOnce = false;
};

}  // namespace pluxo
