#pragma once
// The whole game scene, built the way `pluxo --headless --autoplay` builds it, at the level
// with the most live bits (or the most pieces, so the most fills during play), played by the
// built-in player.

#include <memory>
#include <string>

#include "engine/input/input_source.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/session_data_folder.hpp"

namespace pluxo {
class GameController;
}

namespace bench_support {

class PlayingGame {
 public:
  // Levels looked at for the one with the most live bits, and for the one with the most pieces
  // (generated levels, further on, are longer).
  static constexpr int SurveyedLevels = 30;
  static constexpr int SurveyedLevelsForPieces = 80;

  enum class Busiest { LiveBits, Pieces };

  // Opens an application in `mode`, builds the game scene and sets up the busiest level;
  // false with `error()` set when any of it fails.
  bool Open(engine::RunMode mode, Busiest busiest = Busiest::LiveBits);
  const std::string& error() const { return _error; }

  // Runs one frame, the player deciding its touch first; returns the real seconds the frame
  // itself took. False once the session is over.
  bool Frame(double& frameSeconds);
  // The processor seconds of the last frame's own thread (see ThreadSeconds).
  double lastFrameThreadSeconds() const { return _lastFrameThreadSeconds; }
  bool playing() const;

  engine::Scene& scene() { return *_scene; }
  engine::Application& app() { return *_app; }
  pluxo::GameController& game() const;
  int level() const { return _level; }
  int liveBits() const { return _liveBits; }
  int pieces() const { return _pieces; }
  // Active bits in the scene now.
  int CountLiveBits() const;

 private:
  // Builds `level` as the session does between attempts; false when it cannot be set up.
  bool SetUpLevel(int level);

  pluxo::SessionDataFolder _folder;
  std::unique_ptr<engine::Application> _app;
  engine::ScriptedInputSource _input;
  std::unique_ptr<engine::Scene> _scene;
  std::unique_ptr<pluxo::AutoplaySession> _session;
  double _lastFrameSeconds = 0;
  double _lastFrameThreadSeconds = 0;
  int _level = 0;
  int _liveBits = 0;
  int _pieces = 0;
  std::string _error;
};

}  // namespace bench_support
