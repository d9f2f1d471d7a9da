#pragma once

#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tasks/frame_task.hpp"
#include "game/shared/pair.hpp"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace pluxo {

// The start screen: gem balance, stage and steering hint before a level, and the flight of
// gems to the balance after gems have been banked.
class StartScreen : public engine::Component {
 public:
  // Scene-set references.
  engine::Ref<engine::Image> LeftArrow;
  engine::Ref<engine::Image> RightArrow;
  engine::Ref<engine::Image> TutorialHand;
  engine::Ref<engine::TextLabel> Desc;
  engine::Ref<engine::TextLabel> Protect;
  engine::Ref<engine::TextLabel> GemAmount;
  engine::Ref<engine::TextLabel> Stage;
  std::vector<engine::Ref<engine::Image>> gemSpawns;

  void SetColor(const Pair<engine::Color, engine::Color>& colors);
  void SetGemAmount(int amount);
  void RequestSpawnGems();
  void SpawnGems();
  void AnimateSpawnGem(engine::Image& gemSpawn, engine::Vector3 targetPosition);

  // The gem-collect animation waits for the next showing.
  bool spawnGemsRequested() const { return _spawnGems; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  engine::FrameTask SpawnGemsTask();
  // The point near the left end of the balance label that the flying gems head for.
  engine::Vector3 GemTarget() const;

  bool _spawnGems = false;
  bool _staged = false;
};

}  // namespace pluxo
