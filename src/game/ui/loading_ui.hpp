#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The loading overlay.
class LoadingUI : public engine::Component {
 public:
  void Show();
  void Hide();
};

}  // namespace pluxo
