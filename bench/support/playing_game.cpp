/*
 * Brings up the application and the game scene, surveys levels for the busiest one and hands that
 * level to an autoplay session. Open must succeed before anything else is used, since the
 * accessors dereference what it creates. After that each Frame lets the session act on the last
 * frame's duration, then runs and times one more.
 */
#include "support/playing_game.hpp"

#include <chrono>

#include "engine/core/random.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/runtime/attach_engine_systems.hpp"
#include "game/autoplay/autoplay_game.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/game_scene/game_scene.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/level.hpp"
#include "game/shared/pluxo_constants.hpp"
#include "support/thread_time.hpp"

namespace bench_support {

bool PlayingGame::Open(engine::RunMode mode, Busiest busiest) {
  if (!_folder.Create()) {
    _error = "no data folder for the session";
    return false;
  }
  engine::Prefs::OpenInDataFolder();
  engine::ApplicationSettings settings;
  settings.mode = mode;
  settings.window.width = 270;
  settings.window.height = 480;
  _app = std::make_unique<engine::Application>(settings);
  if (!_app->Open()) {
    _error = "the application does not open";
    return false;
  }
  pluxo::SessionSettings session;
  session.levels = {0, 0};
  session.attemptsPerLevel = 1000;  // a death replays the level
  // Seeded before the game is prepared and loaded, so random draws during start-up follow from the
  // session's seed.
  engine::Random::InitState(session.seed);
  pluxo::AutoplaySession::PrepareGame(session);
  pluxo::RegisterGameSceneComponents();
  _scene = std::make_unique<engine::Scene>();
  engine::AttachEngineSystems(*_scene, *_app, {&_input, true});
  if (!pluxo::StartGameScene(*_scene)) {
    _error = "the game scene cannot be loaded";
    return false;
  }
  // A few frames for the start-up components and the first level.
  for (int i = 0; i < 10; ++i) _app->RunOneFrame(*_scene);
  if (!pluxo::GameController::Instance) {
    _error = "the scene has no game controller";
    return false;
  }
  const int surveyed = busiest == Busiest::LiveBits ? SurveyedLevels : SurveyedLevelsForPieces;
  for (int level = 0; level < surveyed; ++level) {
    if (!SetUpLevel(level)) return false;
    const int bits = CountLiveBits();
    const pluxo::Level* runner = game().Level.get();
    const int pieces = runner ? static_cast<int>(runner->Pieces.size()) : 0;
    // Strictly greater keeps the earliest of equals: with 310 bits at levels 4 and 9, level 4
    // stays. Both counts are stored together, so they describe the same level whichever one
    // decides.
    if (busiest == Busiest::LiveBits ? bits > _liveBits : pieces > _pieces) {
      _liveBits = bits;
      _pieces = pieces;
      _level = level;
    }
  }
  // The survey leaves its last level built, so the chosen one is set up again.
  if (!SetUpLevel(_level)) return false;
  session.levels = {_level, _level};
  _session = std::make_unique<pluxo::AutoplaySession>(*_scene, _input, session);
  return true;
}

bool PlayingGame::SetUpLevel(int level) {
  pluxo::GameController& controller = game();
  controller.SetCurrentLevel(level);
  // The restart is made from Won whatever the state was; the state it leads to is the only sign of
  // success.
  controller.SetGameState(pluxo::State::Won);
  controller.RestartGameplay();
  if (controller.GameState() != pluxo::State::WaitingToStart) {
    _error = "level " + std::to_string(level) + " could not be set up";
    return false;
  }
  return true;
}

int PlayingGame::CountLiveBits() const {
  return static_cast<int>(_scene->FindObjectsWithTag(pluxo::PluxoConstants::PluxoObjectTag).size());
}

// Open checks Instance once; here it is dereferenced unchecked.
pluxo::GameController& PlayingGame::game() const { return *pluxo::GameController::Instance; }

bool PlayingGame::playing() const { return game().GameState() == pluxo::State::Playing; }

bool PlayingGame::Frame(double& frameSeconds) {
  // The session decides outside the timed span, and gets 0 seconds on the first call. If it is
  // over, no frame runs and frameSeconds keeps its old value.
  if (!_session->AfterFrame(_lastFrameSeconds)) return false;
  const auto start = std::chrono::steady_clock::now();
  const double threadStart = ThreadSeconds();
  const bool open = _app->RunOneFrame(*_scene);
  _lastFrameThreadSeconds = ThreadSeconds() - threadStart;
  frameSeconds = _lastFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return open;
}

}  // namespace bench_support
