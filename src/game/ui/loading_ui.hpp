#pragma once

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Image;
}

namespace pluxo {

// The loading overlay: three dots that pulse from white to the dark background and back.
class LoadingUI : public engine::Component {
 public:
  // Scene-set references.
  engine::Ref<engine::Image> L0;
  engine::Ref<engine::Image> L1;
  engine::Ref<engine::Image> L2;

  void Show();
  void Hide();
  // One dot's endless pulse: to the background colour in 1 s, back to white in 1 s, a pause
  // of `interval`; `startDelay` comes before the first cycle only.
  void StartAnim(engine::Image& img, float startDelay, float interval);

  void Awake() override;

 private:
  engine::Color _bgColor;
};

}  // namespace pluxo
