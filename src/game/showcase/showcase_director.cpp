/*
 * Advances a focus point along the track each frame and derives camera position and bar fill from
 * it.
 */
#include "game/showcase/showcase_director.hpp"

#include "engine/scene/scene.hpp"
#include "engine/ui/image.hpp"

namespace pluxo {

void ShowcaseDirector::Update() {
  const float length = FinishZ - StartZ;
  // Also keeps the division below from a zero length. At 0.7 units per second, a 14-unit track
  // takes 20 seconds.
  if (length <= 0) return;
  _focusZ += Speed * scene().time.deltaTime;
  if (_focusZ > length) _focusZ = 0;  // round again from the start
  _progress = _focusZ / length;
  if (auto* camera = Camera.get()) {
    camera->SetPosition({0, CameraHeight, StartZ + _focusZ - CameraBehind});
    camera->SetEulerAngles({CameraPitch, 0, 0});
  }
  if (auto* bar = Progress.get()) bar->SetFillAmount(_progress);
}

}  // namespace pluxo
