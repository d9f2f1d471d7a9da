/*
 * Builds tweens of a transform's position, rotation and scale along two routes. Plain changes
 * towards an end value go through ValueTween, which hands the scene's manager a getter and a
 * setter, and AxisTween narrows that to one component. Motions that one end value cannot describe
 * use a TweenDriver subclass made by AddDriver. Its Start captures the current pose, and Apply
 * computes the pose for a given progress from that capture, so Start has to come first. Both
 * routes return an empty handle when there is no manager.
 */
#include "engine/tween/transform_tweens.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {
namespace {

TweenManager* ManagerOf(Transform& t) { return TweenManager::Of(t.gameObject().scene()); }

template <class T, class Get, class Set>
Tween ValueTween(Transform& t, Get get, Set set, T to, float seconds) {
  TweenManager* m = ManagerOf(t);
  if (!m) return Tween();
  Transform* p = &t;
  // The callbacks keep a raw pointer, so they rely on the TweenTarget to end the tween before the
  // transform is gone.
  return m->To<T>([p, get] { return get(*p); }, [p, set](T v) { set(*p, v); }, to, seconds, TweenTarget(t));
}

// One axis of a vector property, the other axes left as they are at each step.
template <class Get, class Set>
Tween AxisTween(Transform& t, Get get, Set set, int axis, float to, float seconds) {
  return ValueTween<float>(
      t, [get, axis](Transform& x) { return get(x)[axis]; },
      [get, set, axis](Transform& x, float v) {
        // Reading the whole vector again at each step lets tweens of different axes overlap: a
        // MoveX and a MoveY on one transform each keep what the other has just written.
        Vector3 value = get(x);
        value[axis] = v;
        set(x, value);
      },
      to, seconds);
}

Vector3 WorldPosition(Transform& t) { return t.position(); }
void SetWorldPosition(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 LocalPosition(Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 LocalScale(Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }

// Applies a world rotation that grows with the progress on top of the start rotation.
class WorldRotationDriver final : public TweenDriver {
 public:
  using Delta = Quaternion (*)(Vector3 amount, float t);
  WorldRotationDriver(Transform& t, Vector3 amount, Delta delta) : _t(&t), _amount(amount), _delta(delta) {}
  void Start() override { _start = _t->rotation(); }
  void Apply(float t, int cycles) override {
    // Whole cycles count as further full amounts: for 90 degrees, t = 0.25 and cycles = 2 give
    // progress 2.25, a turn of 202.5 degrees.
    float progress = t + static_cast<float>(cycles);
    // The delta stands on the left, so it turns about world axes. Starting from _start instead of
    // the current rotation keeps rounding errors from piling up over the frames.
    _t->SetRotation((_delta(_amount, progress) * _start).normalized());
  }

 private:
  Transform* _t;
  Vector3 _amount;
  Delta _delta;
  Quaternion _start;
};

class PathDriver final : public TweenDriver {
 public:
  PathDriver(Transform& t, std::vector<Vector3> waypoints, PathMode mode, int resolution)
      : _t(&t), _waypoints(std::move(waypoints)), _mode(mode), _resolution(resolution) {}
  void Start() override {
    _start = _t->position();
    std::vector<Vector3> points;
    points.reserve(_waypoints.size() + 1);
    points.push_back(_start);
    for (Vector3 w : _waypoints) {
      // The loop variable is a copy, so flattening it to the start height leaves _waypoints as
      // given.
      if (_mode == PathMode::TopDown2D) w.y = _start.y;
      points.push_back(w);
    }
    _path = CatmullRomPath(std::move(points), _resolution);
  }
  void Apply(float t, int cycles) override {
    // Moves the path on by its start-to-end displacement per cycle: from (0,0,0) to a last
    // waypoint (4,0,0), cycles = 2 shifts it by (8,0,0). The path holds at least the start point,
    // so back() is valid even without waypoints.
    Vector3 shift = (_path.points().back() - _start) * static_cast<float>(cycles);
    _t->SetPosition(_path.PointAtDistanceFraction(t) + shift);
  }

 private:
  Transform* _t;
  std::vector<Vector3> _waypoints;
  PathMode _mode;
  int _resolution;
  Vector3 _start;
  CatmullRomPath _path;
};

// Offsets (in units of the strength) visited at equal steps of progress; the value moves
// between neighbours, smoothly (punch) or in straight lines (shake).
float Smooth(float s) { return s * s * (3.0f - 2.0f * s); }

// Maps progress onto the list: with 5 points, t = 0.6 gives u = 2.4, so the result lies 0.4 of the
// way from point 2 to point 3. At t = 1 the index is held at 3 and s becomes 1, which lands
// exactly on the last point without reading past it. Clamping t matters because back and elastic
// eases leave [0, 1], and a negative u must not be cast to size_t.
Vector3 FollowOffsets(const std::vector<Vector3>& points, float t, bool smooth) {
  if (points.size() < 2) return Vector3::zero();
  float u = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
  size_t i = std::min(static_cast<size_t>(u), points.size() - 2);
  float s = u - static_cast<float>(i);
  // Smooth has zero slope at both ends, so the value slows down into each offset instead of
  // turning sharply.
  if (smooth) s = Smooth(s);
  return Vector3::LerpUnclamped(points[i], points[i + 1], s);
}

class PunchScaleDriver final : public TweenDriver {
 public:
  PunchScaleDriver(Transform& t, Vector3 punch, int vibrato, float elasticity) : _t(&t) {
    vibrato = std::max(vibrato, 0);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    _points.reserve(static_cast<size_t>(vibrato) + 3);
    _points.push_back(Vector3::zero());
    _points.push_back(punch);
    for (int k = 1; k <= vibrato; ++k) {
      // Dividing by vibrato + 1 keeps the last swing above zero. With vibrato 3 and elasticity 0.5
      // the offsets are 0, 1, -0.375, 0.5, -0.125 and 0 times the punch; with vibrato 0 they are
      // just 0, 1, 0.
      float decay = 1.0f - static_cast<float>(k) / static_cast<float>(vibrato + 1);
      _points.push_back(k % 2 == 1 ? punch * (-elasticity * decay) : punch * decay);
    }
    _points.push_back(Vector3::zero());
  }
  void Start() override { _start = _t->localScale(); }
  // The offsets begin and end at zero, so a cycle has no net change to carry over and the cycle
  // count is ignored.
  void Apply(float t, int) override { _t->SetLocalScale(_start + FollowOffsets(_points, t, true)); }

 private:
  Transform* _t;
  std::vector<Vector3> _points;
  Vector3 _start;
};

class ShakeRotationDriver final : public TweenDriver {
 public:
  ShakeRotationDriver(Transform& t, float seconds, Vector3 strength, int vibrato, float randomness, bool fadeOut)
      : _t(&t),
        _seconds(seconds),
        _strength(strength),
        _vibrato(std::max(vibrato, 0)),
        _randomness(std::clamp(randomness, 0.0f, 180.0f)),
        _fadeOut(fadeOut) {}
  // The swings are drawn when the shake starts, from the engine's seedable generator.
  void Start() override {
    _start = _t->localRotation();
    // Half a second at vibrato 10 gives 5 swings. The minimum of one keeps the division below
    // valid for very short shakes or a vibrato of 0.
    int swings = std::max(1, static_cast<int>(std::lround(_seconds * static_cast<float>(_vibrato))));
    // Clearing first means that another Start draws a new set of swings instead of adding to the
    // old one.
    _points.clear();
    _points.reserve(static_cast<size_t>(swings) + 2);
    _points.push_back(Vector3::zero());
    float sign = Random::value() < 0.5f ? -1.0f : 1.0f;
    for (int i = 0; i < swings; ++i) {
      // With 5 swings the fading amplitudes are 1, 0.8, 0.6, 0.4 and 0.2; the closing zero point
      // brings the rotation back to the start.
      float amplitude = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
      // Each swing heads opposite to the last one, turned by up to `randomness` degrees; on an
      // axis that leaves the cosine of the turn.
      float turn = Random::Range(-_randomness, _randomness) * Mathf::Deg2Rad;
      // One factor scales all three components, so they swing together in the proportions of the
      // strength. Amplitude 0.8 and a turn of 60 degrees give 0.4 of it. Beyond 90 degrees the
      // cosine is negative, so a swing can land on the same side as the one before.
      _points.push_back(_strength * (sign * amplitude * std::cos(turn)));
      sign = -sign;
    }
    _points.push_back(Vector3::zero());
  }
  void Apply(float t, int) override {
    // Here the offset stands on the right of the start rotation, so the swings are about the
    // object's own axes, unlike in WorldRotationDriver.
    _t->SetLocalRotation((_start * Quaternion::Euler(FollowOffsets(_points, t, false))).normalized());
  }

 private:
  Transform* _t;
  float _seconds;
  Vector3 _strength;
  int _vibrato;
  float _randomness;
  bool _fadeOut;
  Quaternion _start;
  std::vector<Vector3> _points;
};

// A tween of `t` driven by a `D` made from `t` and `args`.
template <class D, class... Args>
Tween AddDriver(Transform& t, float seconds, Args&&... args) {
  // The duration goes to the manager and is not passed on to the driver; a driver that needs it
  // must also get it through args.
  TweenManager* m = ManagerOf(t);
  return m ? m->Emplace<D>(seconds, TweenTarget(t), t, std::forward<Args>(args)...) : Tween();
}

}  // namespace

Tween TransformTweens::Move(Transform& t, Vector3 to, float seconds) {
  return ValueTween<Vector3>(t, WorldPosition, SetWorldPosition, to, seconds);
}
Tween TransformTweens::MoveX(Transform& t, float to, float seconds) {
  return AxisTween(t, WorldPosition, SetWorldPosition, 0, to, seconds);
}
Tween TransformTweens::MoveY(Transform& t, float to, float seconds) {
  return AxisTween(t, WorldPosition, SetWorldPosition, 1, to, seconds);
}
Tween TransformTweens::MoveZ(Transform& t, float to, float seconds) {
  return AxisTween(t, WorldPosition, SetWorldPosition, 2, to, seconds);
}

Tween TransformTweens::LocalMove(Transform& t, Vector3 to, float seconds) {
  return ValueTween<Vector3>(t, LocalPosition, SetLocalPosition, to, seconds);
}
Tween TransformTweens::LocalMoveX(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalPosition, SetLocalPosition, 0, to, seconds);
}
Tween TransformTweens::LocalMoveY(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalPosition, SetLocalPosition, 1, to, seconds);
}
Tween TransformTweens::LocalMoveZ(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalPosition, SetLocalPosition, 2, to, seconds);
}

Tween TransformTweens::LocalRotate(Transform& t, Vector3 eulerDegrees, float seconds) {
  // The target becomes a quaternion at once, so whole turns are lost: 450 degrees about an axis
  // ends like 90.
  return ValueTween<Quaternion>(
      t, [](Transform& x) { return x.localRotation(); }, [](Transform& x, Quaternion q) { x.SetLocalRotation(q); },
      Quaternion::Euler(eulerDegrees), seconds);
}

Tween TransformTweens::RotateBy(Transform& t, Vector3 eulerDegrees, float seconds) {
  // The angles are scaled before the conversion to a quaternion, so 720 degrees really passes
  // through two turns.
  return AddDriver<WorldRotationDriver>(t, seconds, eulerDegrees,
                                        [](Vector3 e, float p) { return Quaternion::Euler(e * p); });
}

Tween TransformTweens::RotateAround(Transform& t, Vector3 worldAxis, float degrees, float seconds) {
  Vector3 axis = worldAxis.normalized();
  if (axis.sqrMagnitude() == 0) {
    Log::Warning("Tween: rotation about a zero axis turns nothing");
  }
  // Delta is a plain function pointer and its lambda cannot capture, so axis and angle travel as
  // one vector whose length is the angle. Negative degrees flip the axis instead: -90 about up
  // becomes 90 about down, the same turn. A zero vector yields the identity, which avoids dividing
  // by zero.
  return AddDriver<WorldRotationDriver>(t, seconds, axis * degrees, [](Vector3 a, float p) {
    float angle = a.magnitude();
    return angle > 0 ? Quaternion::AngleAxis(angle * p, a / angle) : Quaternion::identity();
  });
}

Tween TransformTweens::Scale(Transform& t, float uniform, float seconds) {
  return Scale(t, Vector3{uniform, uniform, uniform}, seconds);
}
Tween TransformTweens::Scale(Transform& t, Vector3 to, float seconds) {
  return ValueTween<Vector3>(t, LocalScale, SetLocalScale, to, seconds);
}
Tween TransformTweens::ScaleX(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalScale, SetLocalScale, 0, to, seconds);
}
Tween TransformTweens::ScaleY(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalScale, SetLocalScale, 1, to, seconds);
}
Tween TransformTweens::ScaleZ(Transform& t, float to, float seconds) {
  return AxisTween(t, LocalScale, SetLocalScale, 2, to, seconds);
}

Tween TransformTweens::MovePath(Transform& t, std::vector<Vector3> waypoints, float seconds, PathMode mode,
                                int resolution) {
  // The tween is still created, so it takes its full time on a path of one point.
  if (waypoints.empty()) Log::Warning("Tween: a path without waypoints stays where it starts");
  return AddDriver<PathDriver>(t, seconds, std::move(waypoints), mode, resolution);
}

Tween TransformTweens::PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato, float elasticity) {
  return AddDriver<PunchScaleDriver>(t, seconds, punch, vibrato, elasticity);
}

Tween TransformTweens::ShakeRotation(Transform& t, float seconds, Vector3 strength, int vibrato, float randomness,
                                     bool fadeOut) {
  // The first value is the tween's duration; the second lets the driver work out its number of
  // swings.
  return AddDriver<ShakeRotationDriver>(t, seconds, seconds, strength, vibrato, randomness, fadeOut);
}

}  // namespace engine
