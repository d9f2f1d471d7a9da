#pragma once

#include "engine/scene/component.hpp"

namespace pluxo {

// The start screen's button that opens the skin screen; its click is bound in its template.
class SkinScreenButton : public engine::Component {
 public:
  // Opens the skin screen through the scene's skin catalogue.
  void OnClick();
};

}  // namespace pluxo
