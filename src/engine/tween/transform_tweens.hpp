#pragma once

#include <vector>

#include "engine/math/vector.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/catmull_rom_path.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// Ready-made tweens of a transform, on the current scene's manager. Each one has the transform
// as its target, so Tweens::Kill(transform) stops it, and it stops by itself when the transform's
// object is destroyed. Start values are read when the tween starts (after its delay).
class TransformTweens {
 public:
  // World position.
  static Tween Move(Transform& t, Vector3 to, float seconds);
  static Tween MoveX(Transform& t, float to, float seconds);
  static Tween MoveY(Transform& t, float to, float seconds);
  static Tween MoveZ(Transform& t, float to, float seconds);
  // Local position.
  static Tween LocalMove(Transform& t, Vector3 to, float seconds);
  static Tween LocalMoveX(Transform& t, float to, float seconds);
  static Tween LocalMoveY(Transform& t, float to, float seconds);
  static Tween LocalMoveZ(Transform& t, float to, float seconds);

  // Local rotation to the rotation of these Euler angles, the short way round.
  static Tween LocalRotate(Transform& t, Vector3 eulerDegrees, float seconds);
  // Adds a rotation of these Euler degrees about the world axes, any amount (720 is two turns).
  static Tween RotateBy(Transform& t, Vector3 eulerDegrees, float seconds);
  // Turns by `degrees` about a world axis. A full turn looping forever never snaps.
  static Tween RotateAround(Transform& t, Vector3 worldAxis, float degrees, float seconds);

  // Local scale.
  static Tween Scale(Transform& t, float uniform, float seconds);
  static Tween Scale(Transform& t, Vector3 to, float seconds);
  static Tween ScaleX(Transform& t, float to, float seconds);
  static Tween ScaleY(Transform& t, float to, float seconds);
  static Tween ScaleZ(Transform& t, float to, float seconds);

  // World position along a Catmull-Rom path from where the transform is through `waypoints`.
  static Tween MovePath(Transform& t, std::vector<Vector3> waypoints, float seconds, PathMode mode = PathMode::Full3D,
                        int resolution = 10);

  // Scale punch: out to start + punch and back, vibrating `vibrato` more times with amplitudes
  // shrinking to zero; `elasticity` (0..1) is how far each swing goes past the start. Ends at the start.
  static Tween PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato = 10, float elasticity = 1);
  // Random swings of the local rotation about the axes of `strength` (Euler degrees per axis),
  // `vibrato` swings per second, each turned up to `randomness` degrees from the opposite of the
  // previous one; with `fadeOut` the swings shrink to nothing. Ends at the start rotation.
  static Tween ShakeRotation(Transform& t, float seconds, Vector3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);
};

}  // namespace engine
