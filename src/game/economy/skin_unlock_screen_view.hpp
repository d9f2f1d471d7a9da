#pragma once

#include <functional>

#include "engine/scene/component.hpp"

namespace pluxo {

// A full-screen overlay that a tap closes.
class SkinUnlockScreenView : public engine::Component {
 public:
  // Runs after the overlay is hidden; may be empty.
  std::function<void()> OnSkinUnlockCallback;

  // Hides the overlay, then runs the callback if one is set.
  void OnClick();
};

}  // namespace pluxo
