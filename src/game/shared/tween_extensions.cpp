#include "game/shared/tween_extensions.hpp"

#include <memory>

#include "engine/tween/tween_manager.hpp"

namespace pluxo {

engine::Tween TweenExtensions::Wait(float delaySec) {
  // The value lives with the tween and nobody reads it.
  auto dummy = std::make_shared<float>(0.0f);
  return engine::Tweens::To<float>([dummy] { return *dummy; }, [dummy](float v) { *dummy = v; }, 1.0f, delaySec);
}

}  // namespace pluxo
