#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

namespace pluxo::Animate {

// Base of the components that move the parts of a level piece. The piece calls OnGenerate once
// its bits exist and Trigger on every move while the protected character is within its trigger
// distance. A component starts on OnGenerate, or, with IsTrigger set, on its first Trigger.
class AnimateBehaviour : public engine::Component {
 public:
  // Wait for the piece's trigger instead of starting on OnGenerate.
  bool IsTrigger = false;

  // The piece's bits exist now.
  virtual void OnGenerate() = 0;
  // Starts a trigger-type component on the first call; every later call, and every call on a
  // component without IsTrigger, does nothing.
  virtual void Trigger();

  bool isTriggered() const { return _isTriggered; }

  // Every bit (an object tagged "PluxoObject") under `root` gets this kinematic flag; the
  // search stops at a bit, so bits nested in bits keep theirs.
  static void SetEveryChildKinematic(engine::Transform& root, bool isKinematic);

 protected:
  // What the component does once it starts.
  virtual void StartAnimation() = 0;

  bool _isTriggered = false;
};

}  // namespace pluxo::Animate
