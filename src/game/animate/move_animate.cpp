/*
 * Carries the bits of a piece along a spline. OnGenerate gathers them under a new child, the move
 * root, and Update then moves only that child, so the object holding the spline stays put. Each
 * frame Advance updates the progress, from 0 to 1, and the spline turns it into a point.
 */
#include "game/animate/move_animate.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace pluxo::Animate {

void MoveAnimate::Awake() { _spline = GetComponent<KestroSpline::BezierSpline>(); }

bool MoveAnimate::CanMove() const {
  const KestroSpline::BezierSpline* spline = _spline.get();
  return spline && spline->IsUsable() && Duration > 0;
}

void MoveAnimate::OnGenerate() {
  engine::Transform& own = transform();
  SetEveryChildKinematic(own, true);

  auto& root = scene().CreateObject(gameObject().name + " Move Root", &own);
  engine::Transform& moveRoot = root.transform();
  moveRoot.SetLocalPosition({0, 0, 0});
  moveRoot.SetRotation(engine::Quaternion::identity());
  // With the root last, child 0 is always a bit until only the root is left: three bits make four
  // children, and the loop below runs three times.
  moveRoot.SetAsLastSibling();
  _moveRoot = &moveRoot;
  _delayTime = Delay;
  while (own.childCount() > 1) own.GetChild(0)->SetParent(&moveRoot, /*worldPositionStays=*/true);

  // A spline that cannot be followed has said so itself.
  if (!_spline)
    engine::Log::Error("[MoveAnimate] " + gameObject().name + " has no BezierSpline on its object; it does not move");
  else if (!(Duration > 0))
    engine::Log::Error("[MoveAnimate] " + gameObject().name + " has a Duration of " + std::to_string(Duration) +
                       "; a pass must take longer than 0 s, so it does not move");
}

void MoveAnimate::Update() {
  if ((IsTrigger && !_isTriggered) || !_moveRoot || !CanMove()) return;
  // The frame that uses up the delay does not move the root; movement begins on the next one.
  if (_delayTime > 0) {
    _delayTime -= scene().time.deltaTime;
    return;
  }
  // The step is the share of a pass covered this frame: 0.02 s of a 4 s Duration gives 0.005.
  Advance(scene().time.deltaTime / Duration);

  const KestroSpline::BezierSpline& spline = *_spline;
  const engine::Vector3 p = spline.GetPoint(_progress);
  engine::Transform& moveRoot = *_moveRoot;
  // The spline point is converted into this object's space, since the move root is its child.
  moveRoot.SetLocalPosition(transform().InverseTransformPoint(p));
  if (LookForward) moveRoot.LookAt(p + spline.GetDirection(_progress));
}

// Overshoot is carried over rather than lost. From 0.98 a step of 0.05 gives 1.03, which Once
// clamps to 1, Loop wraps to 0.03 and PingPong reflects to 0.97, heading back.
void MoveAnimate::Advance(float step) {
  if (_goingForward) {
    _progress += step;
    if (_progress > 1) {
      switch (Mode) {
        case SplineWalkerMode::Once:
          _progress = 1;
          break;
        case SplineWalkerMode::Loop:
          _progress -= 1;
          break;
        case SplineWalkerMode::PingPong:
          _progress = 2 - _progress;
          _goingForward = false;
          break;
      }
    }
  } else {
    _progress -= step;
    if (_progress < 0) {
      _progress = -_progress;
      _goingForward = true;
    }
  }
}

}  // namespace pluxo::Animate
