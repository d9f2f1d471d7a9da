#pragma once

#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/animate/spline_walker_mode.hpp"
#include "game/spline/bezier_spline.hpp"

namespace pluxo::Animate {

// A path follower: the bits below its object ride a "Move Root" along the BezierSpline on the
// same object, one pass every Duration seconds, once, looping or back and forth.
class MoveAnimate : public AnimateBehaviour {
 public:
  float Duration = 0;  // seconds per pass
  SplineWalkerMode Mode = SplineWalkerMode::Once;
  bool LookForward = false;
  float Delay = 0;
  bool IsTest = false;  // no effect

  void Awake() override;
  void OnGenerate() override;
  void Update() override;

  float progress() const { return _progress; }
  bool goingForward() const { return _goingForward; }
  engine::Transform* moveRoot() const { return _moveRoot.get(); }

 protected:
  void StartAnimation() override {}

 private:
  // A spline to follow and a positive Duration.
  bool CanMove() const;
  void Advance(float step);

  engine::Ref<KestroSpline::BezierSpline> _spline;
  float _progress = 0;
  bool _goingForward = true;
  engine::Ref<engine::Transform> _moveRoot;
  float _delayTime = 0;
};

}  // namespace pluxo::Animate
