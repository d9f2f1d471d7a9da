#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/autoplay/attempt_record.hpp"
#include "game/autoplay/autoplay_player.hpp"
#include "game/autoplay/finger.hpp"
#include "game/autoplay/finger_steering.hpp"
#include "game/autoplay/level_order.hpp"
#include "game/autoplay/scene_eyes.hpp"
#include "game/autoplay/screen_driver.hpp"
#include "game/autoplay/session_report.hpp"
#include "game/autoplay/video_watcher.hpp"

namespace engine {
class Application;
class Scene;
class ScriptedInputSource;
}  // namespace engine

namespace pluxo {

class GameController;

// Plays a range of levels with the built-in player, attempt after attempt, and records each:
// it touches to start the level, steers (or, idle, never touches again) until the character
// dies or the level is won, passes the level-end screen by tapping its buttons (ScreenDriver),
// waits for the game to come back to normal speed, and sets up the next attempt: the same level
// again after a death while attempts are left, else the next one (see LevelOrder: the next
// number, or where the game goes after a win). Video offers are turned down unless the screen
// driver's choice takes them; a taken video is watched (VideoWatcher), and a paid continue goes
// on as the level's next attempt.
//
// Before the game scene is created, PrepareGame() must have written the first level to play.
class AutoplaySession {
 public:
  // Game time a level may wait for its starting touch to be taken before the session gives up
  // (a replay's touch comes when its recording's did, and waits that much longer).
  static constexpr double StartSecondsLimit = 60;
  // Frames between two tries at starting a level (the loading overlay keeps touches off at first).
  static constexpr int StartRetryFrames = 15;
  // Real time the game may take to come back to normal speed after a death.
  static constexpr double SettleSecondsLimit = 10;
  // Game time the level-end screens may take to be passed.
  static constexpr double ScreenSecondsLimit = 120;
  // Continues taken on one level, at most, when the session takes video offers.
  static constexpr int MostContinuesPerLevel = 3;

  using AttemptListener = std::function<void(const AttemptRecord&)>;

  AutoplaySession(engine::Scene& scene, engine::ScriptedInputSource& input, SessionSettings settings,
                  AttemptListener onAttempt = {});

  // The stored progress the session starts from: the session's first level, and a player
  // who has answered the rate popup already, so that it never holds the game up.
  static void PrepareGame(const SessionSettings& settings);

  // To be called after every frame with the real time the frame took (the part of it spent
  // simulating is the scene's own figure); false once the session is over (done or failed).
  bool AfterFrame(double frameWallSeconds);
  // Runs one frame of `app` after looking at the last one; false once the session is over.
  bool RunFrame(engine::Application& app);
  // 0 when every attempt was won or lost, 1 when the session failed or an attempt did not finish.
  int ExitCode() const;
  // Runs frames until the session is over; its ExitCode().
  int Run(engine::Application& app);

  const SessionReport& report() const { return _report; }
  bool failed() const { return !_failure.empty(); }
  const std::string& failure() const { return _failure; }
  // Whether the level-end screens' video offers are taken; by default none is.
  void SetScreenChoice(ScreenDriver::Choice choice) { _screens.SetChoice(std::move(choice)); }

 private:
  enum class Phase { Beginning, Starting, Playing, PassingScreens, Settling, Done };

  void Begin();
  void Start(GameController& game, double frameWallSeconds);
  void Play(GameController& game, double frameWallSeconds);
  void PassScreens(GameController& game);
  // The screens passed are the ended attempt's; it is handed to the listener.
  void FinishAttemptRecord();
  // Whether the level-end screens' offer is taken (SessionSettings::takeVideos).
  bool TakesOffer(ScreenOffer offer) const;
  void Settle(GameController& game);
  void EndAttempt(GameController& game, AttemptResult result);
  void SetUpAttempt(GameController& game, int level, int attempt);
  void Fail(std::string reason);
  // A rewarded video on screen is watched before anything else is done (true while one is);
  // the videos watched go to the attempt just ended.
  bool WatchVideos();

  engine::Scene* _scene;
  SessionSettings _settings;
  AttemptListener _onAttempt;
  SessionReport _report;
  LevelOrder _order;
  Finger _finger;
  FingerSteering _steering;
  ScreenDriver _screens;
  SceneEyes _eyes;
  AutoplayPlayer _player;
  PlayerView _view;
  VideoWatcher _videos{_finger};
  std::string _failure;

  Phase _phase = Phase::Beginning;
  int _level = 0;
  int _attempt = 1;
  AttemptRecord _current;
  double _phaseStartTime = 0;  // game time
  uint64_t _startFrame = 0;
  int _retryIn = 0;
  bool _resuming = false;  // a continue was paid: the level waits for a touch
  int _continuesOnLevel = 0;
  double _settleStart = 0;       // unscaled game time
  double _frameWallSeconds = 0;  // real time the last frame took
};

}  // namespace pluxo
