#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"

namespace pluxo {

// The skin screen: a grid of skin cells with a tab for the character's skins and one for the
// hole's, and the gem balance. Its grid is scaled to the screen's aspect ratio at creation.
class SkinScreenView : public engine::Component {
 public:
  // 16:9 until a screen view computes it for the screen (HandleResolutions).
  static float aspectRatio;

  // Scene-set values. Each tab has its label as its first child.
  engine::Ref<engine::Button> skinsButton;
  engine::Ref<engine::Button> holeButton;
  engine::Ref<engine::GridLayoutGroup> grid;
  engine::Ref<engine::TextLabel> gemAmount;
  engine::Color32 activeColor{255, 255, 255, 255};
  engine::Color32 deactiveColor{255, 255, 255, 125};
  // Rectangles framing the grid (panel, viewport, tab bar): their anchored positions and sizes
  // follow the aspect ratio, so the frame keeps around the scaled grid on any screen.
  std::vector<engine::Ref<engine::RectTransform>> scaledFrames;
  // Widgets beside the grid (gem balance, close button): scaled and placed like the tabs.
  std::vector<engine::Ref<engine::RectTransform>> scaledWidgets;

  int targetIndex = 0;
  engine::Tween gemIconAnimation;

  static constexpr float TabSlideSeconds = 0.2f;
  static constexpr float GemPunchSeconds = 0.2f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The grid's cell height on this screen.
  float CellHeight() const;
  void SetGemAmountText(int amount);
  void OnSkinsButtonClicked();
  void OnHoleButtonClicked();
  void ToggleButtons(engine::Button* active, engine::Button* deactive);
  void AnimateGemAmount();
  // Scales the grid, its cells and the tabs to the screen's aspect ratio.
  void HandleResolutions();
  // Closes the screen (the close button): the screen's object is deactivated.
  void Close();

  // (16/9) / (height / width): 1 on a 9:16 portrait screen, smaller on taller ones, and never
  // more than what fits a 1080 x 1920 layout into `canvasSize` (reference units), so a wide
  // screen does not blow the grid up past its frame.
  static float AspectRatioFor(float screenWidth, float screenHeight, engine::Vector2 canvasSize);
};

}  // namespace pluxo
