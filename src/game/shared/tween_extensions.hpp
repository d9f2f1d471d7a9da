#pragma once

#include "engine/tween/tween.hpp"

namespace pluxo {

class TweenExtensions {
 public:
  // A tween that only takes time: it animates a private value from 0 to 1 over `delaySec`
  // seconds and does nothing else. A pause inside sequences.
  static engine::Tween Wait(float delaySec);
};

}  // namespace pluxo
