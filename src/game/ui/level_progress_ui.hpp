#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"
#include "game/shared/pair.hpp"

namespace engine {
class ComponentRegistry;
}

namespace pluxo {

class PlayerManager;

// Where the player is: the classic bar between the current and the next level number, the
// stage circles with their caption, or the bonus gem bar with its collected/total counter.
// Exactly one of the three layouts is shown, chosen at every UpdateLevel.
class LevelProgressUI : public engine::Component {
 public:
  static constexpr float GemIconPunch = 0.2f;
  static constexpr float GemIconPunchSeconds = 0.2f;
  // The gem bar starts this full, so that it never looks empty.
  static constexpr float BonusFillFloor = 0.1f;

  // Set in the scene.
  engine::Ref<engine::SceneObject> legacyProgressBarContainer;
  engine::Ref<engine::SceneObject> newProgressBarContainer;
  engine::Ref<engine::SceneObject> bonusProgressBarContainer;
  engine::Ref<engine::TextLabel> CurrentLevelLabel;
  engine::Ref<engine::TextLabel> NextLevelLabel;
  engine::Ref<engine::Image> ProgressFill;
  std::vector<engine::Ref<engine::Image>> ChangeColorImages;
  std::vector<engine::Ref<engine::Image>> levelHoleFillImages;
  engine::Ref<engine::TextLabel> stageText;
  engine::Ref<engine::Image> bonusProgressBar;
  engine::Ref<engine::TextLabel> bonusProgressText;
  engine::Ref<engine::Image> gemIcon;

  engine::Tween gemIconAnimation;

  void Awake() override;

  void UpdateLevel(int currentLevel, float progress, bool animate);
  void UpdateProgress(float progress, bool animate);
  void SetColor(const Pair<engine::Color, engine::Color>& colors);

  void HandleVisibilityOfUIElements(bool isBonusLevel, bool isLegacy);
  void SetCircleFillAmounts(int currentLevel);
  void SetStageText(int currentLevel);
  void SetBonusProgress(float progress, bool animate);

  int currentCircleIndex() const { return _currentCircleIndex; }
  bool isBonusLevel() const { return _isBonusLevel; }
  bool isLegacy() const { return _isLegacy; }

  // Adds the component and its scene-set fields to the registry.
  static void Register(engine::ComponentRegistry& registry);

 private:
  void PunchGemIcon();

  int _currentCircleIndex = 0;
  bool _isBonusLevel = false;
  bool _isLegacy = true;
  float _gemIconAnimationCooldown = 0.2f;
  float _currentCooldown = 0;
  engine::Ref<PlayerManager> _pm;
};

}  // namespace pluxo
