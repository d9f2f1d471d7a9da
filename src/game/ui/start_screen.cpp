/*
 * Fills in the start screen whenever it is enabled, keeps the tutorial hand swinging and plays the
 * gem burst. Awake reads the staged flag that OnEnable uses for the stage label. A burst is asked
 * for with RequestSpawnGems before the screen is enabled; OnEnable then starts SpawnGemsTask,
 * which measures the target, animates the gems and clears the request.
 */
#include "game/ui/start_screen.hpp"

#include <string>

#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/shared/tween_extensions.hpp"

namespace pluxo {

void StartScreen::Awake() {
  if (GameController* game = GameController::Instance) _staged = game->IsStagedLevelsEnabled();
}

void StartScreen::OnEnable() {
  GameController* game = GameController::Instance;
  if (!game) return;
  if (auto* wallet = game->PlayerManager.get()) SetGemAmount(wallet->SavedGemAmount());
  // Hidden for negative level numbers only; level 0 still shows it.
  if (auto* protect = Protect.get()) protect->gameObject().SetActive(game->CurrentLevel() >= 0);
  if (auto* stage = Stage.get()) {
    stage->gameObject().SetActive(_staged);
    if (_staged) stage->text = "Stage " + std::to_string(game->CurrentStage());
  }
  if (_spawnGems) SpawnGems();
}

void StartScreen::Start() {
  auto* hand = TutorialHand.get();
  GameController* game = GameController::Instance;
  if (!hand || !game) return;
  engine::Transform& t = hand->transform();
  const float x0 = t.position().x;
  const float w = game->GetModifiedScreenWidth() * 0.25f;
  // Legs of w, 2w and w take 0.5, 1 and 0.5 seconds, so the speed is constant, and ending at x0
  // lets the endless loop restart without a jump. With x0 at 0 and a width of 8, w is 2 and the
  // hand goes to -2, 2 and 0.
  engine::Sequence hint = engine::Tweens::NewSequence(engine::TweenTarget(t));
  hint.Append(engine::TransformTweens::MoveX(t, x0 - w, 0.5f).SetEase(engine::Ease::Linear));
  hint.Append(engine::TransformTweens::MoveX(t, x0 + w, 1).SetEase(engine::Ease::Linear));
  hint.Append(engine::TransformTweens::MoveX(t, x0, 0.5f).SetEase(engine::Ease::Linear));
  hint.SetLoops(-1);
}

void StartScreen::Update() {
  // The semicolon key plays the burst without a request.
  if (engine::Input::GetKeyDown(engine::KeyCode::Semicolon)) SpawnGems();
}

void StartScreen::SetColor(const Pair<engine::Color, engine::Color>& colors) {
  for (auto* image : {LeftArrow.get(), RightArrow.get(), TutorialHand.get()})
    if (image) image->color = colors.first;
  for (auto* label : {Desc.get(), Protect.get(), GemAmount.get()})
    if (label) label->color = colors.first;
}

void StartScreen::SetGemAmount(int amount) {
  if (auto* label = GemAmount.get()) label->text = "<sprite=0>" + std::to_string(amount);
}

void StartScreen::RequestSpawnGems() { _spawnGems = true; }

void StartScreen::SpawnGems() { StartTask(SpawnGemsTask()); }

engine::FrameTask StartScreen::SpawnGemsTask() {
  // The wait means that the target is measured after OnEnable has put the new amount into the
  // label.
  co_await engine::WaitEndOfFrame{};
  const engine::Vector3 target = GemTarget();
  for (const auto& gem : gemSpawns)
    if (auto* image = gem.get()) AnimateSpawnGem(*image, target);
  _spawnGems = false;
}

engine::Vector3 StartScreen::GemTarget() const {
  auto* label = GemAmount.get();
  auto* rect = label ? label->rectTransform() : nullptr;
  if (!rect) return {};
  const engine::Transform& labelTransform = label->transform();
  const engine::Transform* parent = labelTransform.parent();
  // The label's position goes through world space into this screen's local space, and just its y
  // is used.
  const engine::Vector3 world =
      parent ? parent->TransformPoint(labelTransform.localPosition()) : labelTransform.localPosition();
  const float y = transform().InverseTransformPoint(world).y;
  // The x comes from the label's width alone: a width of 100 gives -50 + 10.705 = -39.295.
  return {-0.5f * rect->sizeDelta.x + 10.705f, y + 1, 0};
}

void StartScreen::AnimateSpawnGem(engine::Image& gemSpawn, engine::Vector3 targetPosition) {
  engine::Transform& t = gemSpawn.transform();
  // A flight still under way from an earlier showing gives way to this one.
  engine::Tweens::Kill(t);
  // The fade runs on the graphic, not the transform, so it needs a kill of its own.
  engine::Tweens::Kill(static_cast<engine::Graphic&>(gemSpawn));
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({0.25f, 0.25f, 0.25f});
  engine::UiTweens::Fade(gemSpawn, 1, 0.5f);
  // A random point within 48 units of the gem's start.
  const engine::Vector2 disc = engine::Random::insideUnitCircle() * 48.0f;
  engine::Sequence burst = engine::Tweens::NewSequence(engine::TweenTarget(t));
  // The random waits spread the gems out: with two flights of 0.5 seconds, a gem takes between 1
  // and 1.7 seconds to arrive.
  burst.Append(TweenExtensions::Wait(engine::Random::Range(0.0f, 0.2f)));
  burst.Append(engine::TransformTweens::LocalMove(t, {disc.x, disc.y, 0}, 0.5f).SetEase(engine::Ease::OutExpo));
  burst.Append(TweenExtensions::Wait(engine::Random::Range(0.0f, 0.5f)));
  engine::Ref<engine::Image> gem(gemSpawn);
  // The last move and the fade-out start together here and both last 0.5 seconds. The Ref is
  // checked because the gem may be gone by then.
  burst.OnComplete([gem, targetPosition] {
    auto* image = gem.get();
    if (!image) return;
    engine::TransformTweens::LocalMove(image->transform(), targetPosition, 0.5f).SetEase(engine::Ease::OutExpo);
    engine::UiTweens::Fade(*image, 0, 0.5f);
  });
}

}  // namespace pluxo
