/*
 * Advances a play session by one step per frame: AfterFrame looks at the frame just run and hands
 * control to the handler of the current phase, which acts through the shared finger. An attempt
 * goes through Starting, Playing, PassingScreens and Settling, then back to Starting, until no
 * level follows or Fail ends the session. Its figures gather in _current, enter the report when
 * play ends, and reach the listener once its screens are dealt with.
 */
#include "game/autoplay/autoplay_session.hpp"

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "game/black_hole/black_hole.hpp"
#include "game/black_hole/fever.hpp"
#include "game/economy/player_manager.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/level/level.hpp"

namespace pluxo {

namespace {

engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

// The steering keeps a pointer to _finger and the lambda keeps this, so the session must stay at
// one address, and _finger must be built before both.
AutoplaySession::AutoplaySession(engine::Scene& scene, engine::ScriptedInputSource& input, SessionSettings settings,
                                 AttemptListener onAttempt)
    : _scene(&scene),
      _settings(settings),
      _onAttempt(std::move(onAttempt)),
      _report(settings),
      _order(settings),
      _finger(input),
      _steering(_finger, scene.GetSystem<engine::EventSystem>()),
      _screens(_finger, [this](ScreenOffer offer) { return TakesOffer(offer); }),
      _level(_order.First()) {}

// Asks LevelOrder just as the constructor does, so that Begin finds the game at _level.
void AutoplaySession::PrepareGame(const SessionSettings& settings) {
  engine::Prefs::SetInt(GameController::LevelPrefKey, LevelOrder(settings).First());
  engine::Prefs::SetInt(GameController::RatedOncePrefKey, 1);
}

// Done is final, as AfterFrame then returns false at once. The reason must not be empty, because
// failed() goes by the text.
void AutoplaySession::Fail(std::string reason) {
  _failure = std::move(reason);
  engine::Log::Error("[Autoplay] " + _failure);
  _phase = Phase::Done;
}

bool AutoplaySession::AfterFrame(double frameWallSeconds) {
  if (_phase == Phase::Done) return false;
  // Must come before the video watcher and the phase handlers, since the finger refuses a second
  // update until this call.
  _finger.NextFrame();
  // Phases stand still while a video is watched: no time limit is checked, and the frame's wall
  // time goes to no attempt.
  if (WatchVideos()) return true;
  if (_phase == Phase::Beginning) {
    Begin();
    return _phase != Phase::Done;
  }
  GameController* game = GameController::Instance;
  if (!game) {
    Fail("the game controller is gone");
    return false;
  }
  switch (_phase) {
    case Phase::Starting:
      Start(*game, frameWallSeconds);
      break;
    case Phase::Playing:
      Play(*game, frameWallSeconds);
      break;
    case Phase::PassingScreens:
      PassScreens(*game);
      break;
    case Phase::Settling:
      Settle(*game);
      break;
    case Phase::Beginning:
    case Phase::Done:
      break;
  }
  return _phase != Phase::Done;
}

void AutoplaySession::Begin() {
  GameController* game = GameController::Instance;
  if (!game) return Fail("the scene has no game controller");
  if (game->CurrentLevel() != _level)
    return Fail("the game started at level " + std::to_string(game->CurrentLevel()) + ", not at level " +
                std::to_string(_level));
  if (game->GameState() != State::WaitingToStart) return Fail("the game does not wait for a touch to start");
  _phase = Phase::Starting;
  _phaseStartTime = _scene->time.time;
  _retryIn = 0;
}

void AutoplaySession::Start(GameController& game, double frameWallSeconds) {
  // After a continue the state is Playing already, so without this branch the attempt would be
  // opened below before the touch that resumes it.
  if (_resuming) {
    // After a continue the level waits for a touch, as a level waits for its first one.
    _resuming = false;
    if (!_steering.Touch(ScreenSize())) return Fail("there is no free place on the screen to touch");
    return;
  }
  if (game.GameState() == State::Playing) {
    // The touch went down in the frame just run, which is the attempt's first.
    _current = AttemptRecord{};
    _current.level = _level;
    _current.attempt = _attempt;
    // Set rather than added, because this frame opens the record; Play adds the later ones.
    _current.wallSeconds = frameWallSeconds;
    _current.simulationWallSeconds = _scene->simulationWallSeconds();
    _phaseStartTime = _scene->time.time;
    _startFrame = _scene->time.frameCount;
    _player.Reset();
    _phase = Phase::Playing;
    if (_settings.idle) _finger.Lift();
    return;
  }
  // Retried touches do not restart this clock. With replayStartSeconds at 5, the wait ends after
  // 65 game seconds.
  if (_scene->time.time - _phaseStartTime > StartSecondsLimit + _settings.replayStartSeconds)
    return Fail("level " + std::to_string(_level) + " did not start within " +
                std::to_string(static_cast<int>(StartSecondsLimit)) + " s of touching");
  if (_settings.replay) return;
  if (_finger.down()) {
    // The touch was not taken (touches are still kept off): lift and try again shortly.
    _finger.Lift();
    // Lifting in frame N sets 15, frames N+1 to N+15 count down to 0, and frame N+16 touches
    // again.
    _retryIn = StartRetryFrames;
  } else if (_retryIn > 0) {
    --_retryIn;
  } else if (!_steering.Touch(ScreenSize())) {
    return Fail("there is no free place on the screen to touch");
  }
}

void AutoplaySession::Play(GameController& game, double frameWallSeconds) {
  // Added before the state is tested, so the frame in which the character dies or wins counts too.
  _current.wallSeconds += frameWallSeconds;
  _current.simulationWallSeconds += _scene->simulationWallSeconds();
  if (game.GameState() == State::Dead) return EndAttempt(game, AttemptResult::Died);
  if (game.GameState() == State::Won) return EndAttempt(game, AttemptResult::Won);
  if (game.GameState() != State::Playing) return Fail("the game left play without a death or a win");
  if (_scene->time.time - _phaseStartTime > _settings.attemptSecondsLimit) {
    engine::Log::Error("[Autoplay] Level " + std::to_string(_level) + " neither ended nor killed the character in " +
                       std::to_string(static_cast<int>(_settings.attemptSecondsLimit)) +
                       " s; the attempt is unfinished");
    return EndAttempt(game, AttemptResult::Unfinished);
  }
  // Idle and replayed attempts are timed and ended by the tests above like others; only the
  // steering is left out.
  if (_settings.idle || _settings.replay) return;
  std::string missing;
  SteeringLimits limits;
  // ReadLimits runs only when Look succeeds, so the failure names what the first failing call
  // reported.
  if (!_eyes.Look(*_scene, game.Level.get(), _view, missing) ||
      !SceneEyes::ReadLimits(game.Level.get(), limits, missing))
    return Fail("the player cannot see " + missing);
  _steering.Steer(_player.Decide(_view, limits), limits, ScreenSize());
}

// Reads the level's figures now, before SetUpAttempt has the game build the next one. Where the
// level, hole, fever or wallet is null, the figure keeps the record's default.
void AutoplaySession::EndAttempt(GameController& game, AttemptResult result) {
  _current.result = result;
  _current.gameSeconds = _scene->time.time - _phaseStartTime;
  _current.frames = static_cast<int64_t>(_scene->time.frameCount - _startFrame);
  if (const Level* level = game.Level.get()) {
    _current.bitsInLevel = level->TotalBitCount;
    if (const BlackHole* hole = level->BlackHole.get()) {
      _current.bitsSwallowed = hole->SwallowedCount;
      if (const Fever* fever = hole->Fever.get()) _current.feversStarted = fever->FeverStartCount;
    }
  }
  if (const PlayerManager* wallet = game.PlayerManager.get()) _current.gemsCollected = wallet->CollectedGem();
  _report.Add(_current);
  _screens.Reset();
  if (result == AttemptResult::Unfinished) {
    // Still in play: there is no level-end screen to pass.
    FinishAttemptRecord();
    _phase = Phase::Settling;
    _settleStart = _scene->time.unscaledTime;
    return;
  }
  _phase = Phase::PassingScreens;
  _phaseStartTime = _scene->time.time;
}

// A continue is taken while _continuesOnLevel is 0, 1 or 2 and turned down at 3; other offers
// depend on takeVideos alone.
bool AutoplaySession::TakesOffer(ScreenOffer offer) const {
  if (!_settings.takeVideos) return false;
  // Where continues are unlimited, a level the player keeps dying on must still end.
  return offer != ScreenOffer::ContinueVideo || _continuesOnLevel < MostContinuesPerLevel;
}

// Call only after _report.Add, since back() needs at least one attempt in the list.
void AutoplaySession::FinishAttemptRecord() {
  _report.SetScreensPassed(_screens.pressed());
  if (_onAttempt) _onAttempt(_report.attempts().back());
}

void AutoplaySession::PassScreens(GameController& game) {
  // Leaving both Dead and Won is the sign that the screens are passed; until then the driver gets
  // one turn per frame.
  if (game.GameState() == State::Dead || game.GameState() == State::Won) {
    if (_scene->time.time - _phaseStartTime > ScreenSecondsLimit) {
      FinishAttemptRecord();
      return Fail("the level-end screen was not passed within " + std::to_string(static_cast<int>(ScreenSecondsLimit)) +
                  " s");
    }
    return _screens.Drive(game);
  }
  FinishAttemptRecord();
  if (game.GameState() == State::Playing) {
    // A paid continue: the level goes on, as its next attempt, once a touch resumes it.
    ++_attempt;
    ++_continuesOnLevel;
    _resuming = true;
    _phase = Phase::Starting;
    _phaseStartTime = _scene->time.time;
    _retryIn = 0;
    return;
  }
  _phase = Phase::Settling;
  _settleStart = _scene->time.unscaledTime;
}

void AutoplaySession::Settle(GameController& game) {
  // The lift takes a frame of its own. A finger still down in Starting would be read there as a
  // touch that was not taken.
  if (_finger.down()) {
    _finger.Lift();
    return;
  }
  // A death slows the game down for a while; the next attempt starts at normal speed.
  if (_scene->time.timeScale < 1 && _scene->time.unscaledTime - _settleStart < SettleSecondsLimit) return;
  const AttemptRecord& last = _report.attempts().back();
  // Continues raise _attempt too, so they use up attempts. With attemptsPerLevel at 3, a death on
  // attempt 2 leads to attempt 3, and a death on attempt 3 moves on.
  if (last.result == AttemptResult::Won || _attempt >= _settings.attemptsPerLevel) {
    // After a win the game has already moved on to the level it plays next.
    const int gameNext =
        last.result == AttemptResult::Won ? game.CurrentLevel() : game.CalculateNextLevelOnLevelWon(_level);
    const std::optional<int> next = _order.After(_level, gameNext);
    if (!next) {
      _phase = Phase::Done;
      return;
    }
    SetUpAttempt(game, *next, 1);
  } else {
    SetUpAttempt(game, _level, _attempt + 1);
  }
}

void AutoplaySession::SetUpAttempt(GameController& game, int level, int attempt) {
  // Compared before _level is overwritten, so that a retry of the same level keeps its count of
  // continues.
  if (level != _level) _continuesOnLevel = 0;
  _level = level;
  _attempt = attempt;
  // Every attempt is built the way a won level builds the level it names: from the level
  // creator's description of the current level. (A death's own restart would rebuild the old
  // track, or the stage's first level, by experiment.)
  game.SetCurrentLevel(level);
  game.SetGameState(State::Won);
  game.RestartGameplay();
  if (game.GameState() != State::WaitingToStart || game.CurrentLevel() != level)
    return Fail("level " + std::to_string(level) + " could not be set up");
  _phase = Phase::Starting;
  _phaseStartTime = _scene->time.time;
  _retryIn = 0;
}

bool AutoplaySession::WatchVideos() {
  if (_videos.Watch()) return true;
  // Reached only when no video is being watched; a count of zero adds nothing to the report.
  if (const VideoWatcher::Counts seen = _videos.TakeCounts(); seen.watched > 0) {
    AttemptRecord videos;
    videos.videosWatched = seen.watched;
    videos.continuesEarned = seen.continues;
    videos.gemsTripled = seen.gemsTripled;
    videos.skinsEarned = seen.skins;
    _report.AddVideos(videos);
  }
  return false;
}

bool AutoplaySession::RunFrame(engine::Application& app) {
  // Handles the previous frame with its measured time, which is 0 on the first call because no
  // frame has run yet.
  if (!AfterFrame(_frameWallSeconds)) return false;
  const auto before = std::chrono::steady_clock::now();
  if (!app.RunOneFrame(*_scene)) {
    Fail("the game was closed");
    return false;
  }
  _frameWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  return true;
}

int AutoplaySession::ExitCode() const { return failed() || _report.Totals().unfinished > 0 ? 1 : 0; }

int AutoplaySession::Run(engine::Application& app) {
  while (RunFrame(app)) {
  }
  return ExitCode();
}

}  // namespace pluxo
