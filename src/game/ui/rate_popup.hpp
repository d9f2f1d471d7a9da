#pragma once

#include <functional>

#include "engine/scene/component.hpp"

namespace pluxo {

// The rate-us popup, root component of the "RatePopup" template.
class RatePopup : public engine::Component {
 public:
  void Show(bool voluntary);
  void Hide();
  void SetOnExit(std::function<void()> action);
};

}  // namespace pluxo
