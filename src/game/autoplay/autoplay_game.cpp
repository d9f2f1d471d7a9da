/*
 * Sets up one play session in the constructor, steps it with RunFrame and gathers its outcome in
 * Result. A scene that fails to start leaves _session null, and both later steps check for that.
 */
#include "game/autoplay/autoplay_game.hpp"

#include "engine/core/random.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "game/game_scene/game_scene.hpp"

namespace pluxo {

AutoplayGame::AutoplayGame(engine::Application& app, const SessionSettings& settings,
                           AutoplaySession::AttemptListener onAttempt)
    : _app(&app), _settings(settings) {
  // Seeding and stored progress come before the scene is started, so whatever it draws or reads
  // while starting already follows the settings.
  engine::Random::InitState(settings.seed);
  AutoplaySession::PrepareGame(settings);
  engine::AttachEngineSystems(_scene, app, {&_input, true});
  if (StartGameScene(_scene))
    _session = std::make_unique<AutoplaySession>(_scene, _input, settings, std::move(onAttempt));
}

bool AutoplayGame::RunFrame() { return _session && _session->RunFrame(*_app); }

AutoplayRun AutoplayGame::Result() const {
  AutoplayRun run;
  run.report = SessionReport(_settings);
  // Without a session the report holds the settings alone, and exitCode keeps its default of 1.
  if (!_session) {
    run.error = std::string("the game scene \"") + GameSceneTemplate + "\" cannot be loaded";
    return run;
  }
  run.exitCode = _session->ExitCode();
  run.error = _session->failure();
  run.report = _session->report();
  return run;
}

AutoplayRun AutoplayGame::Run() {
  while (RunFrame()) {
  }
  return Result();
}

AutoplayRun RunAutoplayGame(engine::Application& app, const SessionSettings& settings,
                            AutoplaySession::AttemptListener onAttempt) {
  return AutoplayGame(app, settings, std::move(onAttempt)).Run();
}

}  // namespace pluxo
