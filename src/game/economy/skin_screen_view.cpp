/*
 * Fits the skin screen to the display on creation, then switches its tabs and shows the gem
 * balance. The scale worked out in Awake is kept in a static, which the tab slide and CellHeight
 * read later; the catalogue sizes its cell container through CellHeight. Enabling the screen and
 * clicking a tab take the same path: SkinManager chooses the cells, then ToggleButtons restyles
 * both tabs. Disabling hands the cells back to SkinManager to be emptied, so they have to be
 * filled again before the next opening.
 */
#include "game/economy/skin_screen_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_manager.hpp"
#include "game/economy/skin_type.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

constexpr float DesignAspect = 16.0f / 9.0f;
constexpr engine::Vector2 DesignCanvas{1080, 1920};
constexpr float DeactiveTabDrop = -7;

int SavedGemAmount() {
  GameController* game = GameController::Instance;
  PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  return wallet ? wallet->SavedGemAmount() : 0;
}

engine::Graphic* LabelOf(engine::Button& tab) {
  engine::Transform& t = tab.transform();
  return t.childCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<engine::Graphic>() : nullptr;
}

void SetAlpha(engine::Graphic* g, float alpha) {
  if (g) g->color.a = alpha;
}

}  // namespace

float SkinScreenView::aspectRatio = DesignAspect;

float SkinScreenView::AspectRatioFor(float screenWidth, float screenHeight, engine::Vector2 canvasSize) {
  // A screen without a size gets the neutral scale, which also keeps the divisions below away from
  // zero.
  if (screenWidth <= 0 || screenHeight <= 0) return 1;
  // A 1080 x 2400 screen gives 1.78 / 2.22 = 0.8. A 1536 x 2048 one gives 1.33, which a canvas of
  // 1440 x 1920 units caps at 1 through its height.
  float ratio = DesignAspect / (screenHeight / screenWidth);
  if (canvasSize.x > 0 && canvasSize.y > 0)
    ratio = std::min(ratio, std::min(canvasSize.x / DesignCanvas.x, canvasSize.y / DesignCanvas.y));
  return ratio;
}

void SkinScreenView::Awake() {
  // Taken before a toggle can reorder the tabs; ToggleButtons moves the selected tab to this
  // index.
  if (auto* tab = skinsButton.get()) targetIndex = tab->transform().GetSiblingIndex();
  HandleResolutions();
}

// Must run once per view: spacing, positions and sizes are changed in place, so a second pass at
// 0.8 would leave positions at 0.64.
void SkinScreenView::HandleResolutions() {
  // Stays zero when no canvas is found above, and AspectRatioFor then skips its cap.
  engine::Vector2 canvasSize{0, 0};
  if (auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) {
    const float s = canvas->scaleFactor();
    canvasSize = canvas->effectiveScreenSize() / s;
  }
  aspectRatio = AspectRatioFor(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()), canvasSize);
  const float r = aspectRatio;

  if (auto* layout = grid.get()) {
    const engine::Vector2 cell = layout->cellSize;
    // The layout still reckons with the unscaled cell size, so the spacing takes up the
    // difference. With cells of 300, a spacing of 20 and r = 0.8 it becomes -40: a pitch of 260,
    // which is a 240 cell plus the old gap of 20.
    layout->spacing = {layout->spacing.x + (r - 1) * cell.x, layout->spacing.y + (r - 1) * cell.y};
    // Half the height a cell loses or gains, plus 8: a 300 high cell at 0.8 gives -30 + 8 = -22.
    layout->padding.top = std::ceil((r - 1) * cell.y * 0.5f + 8);
    for (engine::Transform* child : layout->transform().children()) child->SetLocalScale({r, r, r});
  }
  auto scaleWidget = [r](engine::RectTransform& rt) {
    rt.transform().SetLocalScale({r, r, r});
    rt.SetAnchoredPosition(rt.anchoredPosition() * r);
  };
  for (auto* tab : {skinsButton.get(), holeButton.get()})
    if (tab)
      if (auto* rt = tab->GetComponent<engine::RectTransform>()) scaleWidget(*rt);
  for (auto& widget : scaledWidgets)
    if (auto* rt = widget.get()) scaleWidget(*rt);
  for (auto& frame : scaledFrames)
    if (auto* rt = frame.get()) {
      rt->sizeDelta = rt->sizeDelta * r;
      rt->SetAnchoredPosition(rt->anchoredPosition() * r);
    }
}

float SkinScreenView::CellHeight() const {
  const auto* layout = grid.get();
  return layout ? layout->cellSize.y * aspectRatio : 0;
}

void SkinScreenView::OnEnable() {
  SetGemAmountText(SavedGemAmount());
  // Each opening starts on the character tab, whichever tab was open before.
  SkinManager::ChangeViewSkinType(SkinType::Player);
  ToggleButtons(skinsButton.get(), holeButton.get());
}

void SkinScreenView::OnDisable() {
  ToggleButtons(skinsButton.get(), holeButton.get());
  // Close and a selection that closes the window merely deactivate the object, so the clean-up
  // hangs on this event.
  SkinManager::OnExitSkinView();
}

void SkinScreenView::OnSkinsButtonClicked() {
  SkinManager::ChangeViewSkinType(SkinType::Player);
  ToggleButtons(skinsButton.get(), holeButton.get());
}

void SkinScreenView::OnHoleButtonClicked() {
  SkinManager::ChangeViewSkinType(SkinType::Hole);
  ToggleButtons(holeButton.get(), skinsButton.get());
}

void SkinScreenView::ToggleButtons(engine::Button* active, engine::Button* deactive) {
  if (!active || !deactive) return;
  active->transform().SetSiblingIndex(targetIndex);
  if (auto* image = active->GetComponent<engine::Image>()) image->color = activeColor.ToColor();
  if (auto* image = deactive->GetComponent<engine::Image>()) image->color = deactiveColor.ToColor();
  SetAlpha(LabelOf(*active), 1);
  SetAlpha(LabelOf(*deactive), 0.5f);
  if (auto* rt = active->GetComponent<engine::RectTransform>()) {
    // Ends a slide still under way, so quick taps do not leave two tweens pulling the same tab to
    // different heights.
    engine::Tweens::Kill(*rt);
    engine::UiTweens::AnchorPosY(*rt, 0, TabSlideSeconds);
  }
  if (auto* rt = deactive->GetComponent<engine::RectTransform>()) {
    engine::Tweens::Kill(*rt);
    // The drop follows the screen's scale: -7 at 0.8 is -5.6.
    engine::UiTweens::AnchorPosY(*rt, DeactiveTabDrop * aspectRatio, TabSlideSeconds);
  }
}

void SkinScreenView::SetGemAmountText(int amount) {
  AnimateGemAmount();
  if (auto* label = gemAmount.get()) label->text = "<sprite=0>" + std::to_string(amount);
}

void SkinScreenView::AnimateGemAmount() {
  auto* label = gemAmount.get();
  if (!label) return;
  gemIconAnimation.Kill();
  engine::Transform& t = label->transform();
  // Back to full size first, or a punch cut short would leave its swollen scale as the start of
  // the next one.
  t.SetLocalScale(engine::Vector3::one());
  gemIconAnimation =
      engine::TransformTweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, GemPunchSeconds, /*vibrato=*/0, /*elasticity=*/0)
          .SetLoops(2);
}

void SkinScreenView::Close() { gameObject().SetActive(false); }

}  // namespace pluxo
