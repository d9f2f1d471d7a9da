#include "game/autoplay/autoplay_game.hpp"

#include "engine/assets/asset_database.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/application.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/game_scene/game_scene_components.hpp"

namespace pluxo {

bool StartGameScene(engine::Scene& scene) {
  if (!scene.GetSystem<engine::PhysicsWorld>()) scene.AddSystem<engine::PhysicsWorld>();
  if (!scene.GetSystem<engine::TweenManager>()) scene.AddSystem<engine::TweenManager>();
  return engine::AssetDatabase::Instance().Instantiate(GameSceneTemplate) != nullptr;
}

AutoplayRun RunAutoplayGame(engine::Application& app, const SessionSettings& settings,
                            AutoplaySession::AttemptListener onAttempt) {
  AutoplayRun run;
  run.report = SessionReport(settings);
  engine::Random::InitState(settings.seed);
  AutoplaySession::PrepareGame(settings);
  RegisterGameSceneComponents();

  engine::Scene scene;
  engine::ScriptedInputSource input;
  engine::AttachEngineSystems(scene, app, {&input, true});
  if (!StartGameScene(scene)) {
    run.error = std::string("the game scene \"") + GameSceneTemplate + "\" cannot be loaded";
    return run;
  }
  AutoplaySession session(scene, input, settings, std::move(onAttempt));
  run.exitCode = session.Run(app);
  run.error = session.failure();
  run.report = session.report();
  return run;
}

}  // namespace pluxo
