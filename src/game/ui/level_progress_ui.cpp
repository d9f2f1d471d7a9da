/*
 * Shows progress in one of three layouts and fills the one that is active. UpdateLevel must run
 * first for a level: it works out whether the level is a bonus, classic or staged one and keeps
 * that in flags, which UpdateProgress then reads to pick the bar to fill. In the staged layout it
 * also fixes the circle that later progress goes to. Level numbers are zero-based, with negative
 * ones for bonus levels. Widgets not set in the scene are skipped.
 */
#include "game/ui/level_progress_ui.hpp"

#include <algorithm>
#include <string>

#include "engine/assets/component_registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"

namespace pluxo {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& container, bool active) {
  if (auto* o = container.get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::TextLabel>& label, std::string text) {
  if (auto* l = label.get()) l->text = std::move(text);
}

void SetFill(const engine::Ref<engine::Image>& image, float amount) {
  if (auto* i = image.get()) i->SetFillAmount(amount);
}

engine::Ref<PlayerManager> GameWallet() {
  GameController* game = GameController::Instance;
  return game ? game->PlayerManager : engine::Ref<PlayerManager>();
}

}  // namespace

void LevelProgressUI::Awake() { _pm = GameWallet(); }

void LevelProgressUI::UpdateLevel(int currentLevel, float progress, bool animate) {
  _isBonusLevel = currentLevel < 0;
  GameController* game = GameController::Instance;
  // Without a game controller the classic layout is used.
  _isLegacy = !(game && game->IsStagedLevelsEnabled());
  HandleVisibilityOfUIElements(_isBonusLevel, _isLegacy);
  if (_isBonusLevel) {
    // Brings the bar down to its floor without moving the icon; with a wallet at hand, the counter
    // written here is replaced by 0/max below.
    SetBonusProgress(0, false);
    _pm = GameWallet();
    // The wallet takes the new level's gem count only when play starts; the counter is
    // written again then.
    if (auto* pm = _pm.get()) SetText(bonusProgressText, "0/" + std::to_string(pm->MaxGemInLevel()));
    return;
  }
  if (_isLegacy) {
    SetText(CurrentLevelLabel, std::to_string(currentLevel + 1));
    SetText(NextLevelLabel, std::to_string(currentLevel + 2));
    UpdateProgress(progress, animate);
    return;
  }
  SetCircleFillAmounts(currentLevel);
  // SetStageText counts from 1: level 4 is passed as 5, and (5 - 1) / 3 + 1 gives Stage 2.
  SetStageText(currentLevel + 1);
}

void LevelProgressUI::UpdateProgress(float progress, bool animate) {
  if (_isBonusLevel) {
    SetBonusProgress(progress, animate);
  } else if (_isLegacy) {
    SetFill(ProgressFill, progress);
  } else if (_currentCircleIndex < static_cast<int>(levelHoleFillImages.size())) {
    // The index was set by UpdateLevel; the test above keeps a scene with fewer than three circles
    // from reading past the list.
    SetFill(levelHoleFillImages[static_cast<size_t>(_currentCircleIndex)], progress);
  }
}

void LevelProgressUI::SetColor(const Pair<engine::Color, engine::Color>& colors) {
  for (const auto& image : ChangeColorImages)
    if (auto* i = image.get()) i->color = colors.first;
  for (const auto* label : {&CurrentLevelLabel, &NextLevelLabel})
    if (auto* l = label->get()) l->color = colors.second;
}

void LevelProgressUI::HandleVisibilityOfUIElements(bool isBonusLevel, bool isLegacy) {
  SetActive(bonusProgressBarContainer, isBonusLevel);
  // A bonus level wins over the other two, which is what keeps the layouts exclusive.
  SetActive(legacyProgressBarContainer, isLegacy && !isBonusLevel);
  SetActive(newProgressBarContainer, !isLegacy && !isBonusLevel);
}

void LevelProgressUI::SetCircleFillAmounts(int currentLevel) {
  _currentCircleIndex = currentLevel % 3;
  // For level 4 the current circle is 4 % 3 = 1: circle 0 is filled and circle 2 emptied. Circle 1
  // is left to UpdateProgress.
  for (size_t i = 0; i < levelHoleFillImages.size(); ++i) {
    const int index = static_cast<int>(i);
    if (index < _currentCircleIndex)
      SetFill(levelHoleFillImages[i], 1);
    else if (index > _currentCircleIndex)
      SetFill(levelHoleFillImages[i], 0);
  }
}

void LevelProgressUI::SetStageText(int currentLevel) {
  SetText(stageText, "Stage " + std::to_string((currentLevel - 1) / 3 + 1));
}

void LevelProgressUI::SetBonusProgress(float progress, bool animate) {
  // Progress 0.5 fills 0.1 + 0.9 * 0.5 = 0.55; the clamp keeps the fill between 0.1 and 1.
  SetFill(bonusProgressBar, BonusFillFloor + (1 - BonusFillFloor) * std::clamp(progress, 0.0f, 1.0f));
  if (auto* pm = _pm.get())
    SetText(bonusProgressText, std::to_string(pm->CollectedGem()) + "/" + std::to_string(pm->MaxGemInLevel()));
  const float now = static_cast<float>(scene().time.time);
  if (progress > 0 && animate && now >= _currentCooldown) {
    // Holds the scene time from which the next punch is allowed. After one at 10.0, gems collected
    // before 10.2 move the bar but not the icon.
    _currentCooldown = now + _gemIconAnimationCooldown;
    PunchGemIcon();
  }
}

void LevelProgressUI::PunchGemIcon() {
  gemIconAnimation.Kill();
  auto* icon = gemIcon.get();
  if (!icon) return;
  engine::Transform& t = icon->transform();
  // A punch cut short can leave the icon off its size, so it goes back to 1 before the next one
  // starts from there.
  t.SetLocalScale(engine::Vector3::one());
  gemIconAnimation = engine::TransformTweens::PunchScale(t, {GemIconPunch, GemIconPunch, GemIconPunch},
                                                         GemIconPunchSeconds, /*vibrato=*/0, /*elasticity=*/0);
}

// Scene data refers to the fields by these strings, so a changed name cuts the link to existing
// scenes.
void LevelProgressUI::Register(engine::ComponentRegistry& registry) {
  registry.Register<LevelProgressUI>("LevelProgressUI")
      .Field("legacyProgressBarContainer", &LevelProgressUI::legacyProgressBarContainer)
      .Field("newProgressBarContainer", &LevelProgressUI::newProgressBarContainer)
      .Field("bonusProgressBarContainer", &LevelProgressUI::bonusProgressBarContainer)
      .Field("CurrentLevelLabel", &LevelProgressUI::CurrentLevelLabel)
      .Field("NextLevelLabel", &LevelProgressUI::NextLevelLabel)
      .Field("ProgressFill", &LevelProgressUI::ProgressFill)
      .Field("ChangeColorImages", &LevelProgressUI::ChangeColorImages)
      .Field("levelHoleFillImages", &LevelProgressUI::levelHoleFillImages)
      .Field("stageText", &LevelProgressUI::stageText)
      .Field("bonusProgressBar", &LevelProgressUI::bonusProgressBar)
      .Field("bonusProgressText", &LevelProgressUI::bonusProgressText)
      .Field("gemIcon", &LevelProgressUI::gemIcon);
}

}  // namespace pluxo
