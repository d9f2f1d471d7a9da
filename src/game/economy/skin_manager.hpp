#pragma once

#include <functional>

#include "engine/scene/component.hpp"

namespace pluxo {

// The skin catalogue and its unlock state.
class SkinManager : public engine::Component {
 public:
  // What to do when a skin video pays out; set by the screen that asked last.
  static std::function<void()> OnSkinRewardedAdWatchedSuccesfuly;
};

}  // namespace pluxo
