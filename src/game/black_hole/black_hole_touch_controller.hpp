#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace pluxo {

class GameController;
class UIRaycaster;

// Turns finger drags into moves of the hole within a box that travels with the character.
class BlackHoleTouchController : public engine::Component {
 public:
  static constexpr const char* UIPreventTag = "UiPrevent";

  // A drag of one full screen height moves the hole Sensitivity world units.
  float Sensitivity = 1;
  // x stays within [-MaxX, MaxX]; z within [BallZ + MinZ, BallZ + MaxZ].
  float MaxX = 0;
  float MinZ = 0;
  // The level runner sets 2.3 at its creation; a controller made later starts there too.
  float MaxZ = 2.3f;
  // Pointer position of the previous pointer frame.
  engine::Vector3 LastInput;
  bool EditorInputActive = true;
  // The per-frame touch path steers only while this is set; the gameplay recorder clears it
  // while it feeds the pointer path, so that one path alone moves the hole.
  bool TouchPathActive = true;

  // Steering may be switched off before its first run, and the recorder's replay may call the
  // pointer path while it is off, so the look-ups happen at creation.
  void Awake() override;
  void Update() override {
    if (TouchPathActive) UpdateMobile();
  }

  // The touch path: the first touch steers; its first frame is a touch-down.
  void UpdateMobile();
  // The pointer path, fed by the gameplay recorder's replay.
  void UpdateEditor(engine::Vector3 mousePosition, bool isMouseDown, bool isMouse);
  // Drops each axis of `step` that would take the hole out of its box.
  engine::Vector3 ClampMove(engine::Vector3 step) const;

 private:
  // The world step of a drag of `pixels`.
  engine::Vector3 StepFor(float dx, float dy) const;
  void MoveBy(engine::Vector3 step);
  bool OnPreventingElement(engine::Vector3 screenPosition) const;
  GameController* game() const;

  engine::Ref<GameController> _game;
  engine::Ref<UIRaycaster> _raycaster;
};

}  // namespace pluxo
