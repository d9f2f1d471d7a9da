#pragma once

#include <memory>
#include <string>

#include "engine/input/input_source.hpp"
#include "engine/scene/scene.hpp"
#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/session_report.hpp"

namespace engine {
class Application;
}

namespace pluxo {

struct AutoplayRun {
  int exitCode = 1;   // 0 when every attempt was won or lost
  std::string error;  // why the session did not run or stopped; empty otherwise
  SessionReport report{SessionSettings{}};
};

// The game scene played by the built-in player in `app` (opened, not yet attached to a scene):
// seeds the random generator, prepares the stored progress in the open preference store, and
// builds the scene on scripted input with the game scene instantiated in it.
class AutoplayGame {
 public:
  AutoplayGame(engine::Application& app, const SessionSettings& settings,
               AutoplaySession::AttemptListener onAttempt = {});

  // False when the game scene could not be loaded; nothing can be played then.
  bool loaded() const { return _session != nullptr; }
  engine::Scene& scene() { return _scene; }
  // Only when loaded().
  AutoplaySession& session() { return *_session; }

  // Plays one frame; false once the session is over, or when nothing can be played.
  bool RunFrame();
  // How the session went, once RunFrame() has answered false.
  AutoplayRun Result() const;
  // Plays until the session is over.
  AutoplayRun Run();

 private:
  engine::Application* _app;
  SessionSettings _settings;
  // The input outlives the scene that reads it.
  engine::ScriptedInputSource _input;
  engine::Scene _scene;
  std::unique_ptr<AutoplaySession> _session;
};

// Builds an AutoplayGame and plays it.
AutoplayRun RunAutoplayGame(engine::Application& app, const SessionSettings& settings,
                            AutoplaySession::AttemptListener onAttempt = {});

}  // namespace pluxo
