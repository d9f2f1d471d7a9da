#pragma once

#include <string>

#include "game/autoplay/autoplay_session.hpp"
#include "game/autoplay/session_report.hpp"

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace pluxo {

// The object template that holds the whole game.
inline constexpr const char* GameSceneTemplate = "GameScene";

// Adds the systems the game runs on (physics, tweens) and instantiates the game scene; false
// (logged) when its template cannot be loaded.
bool StartGameScene(engine::Scene& scene);

struct AutoplayRun {
  int exitCode = 1;   // 0 when every attempt was won or lost
  std::string error;  // why the session did not run or stopped; empty otherwise
  SessionReport report{SessionSettings{}};
};

// Plays an autoplay session of the game scene in `app` (opened, not yet attached to a scene):
// seeds the random generator, prepares the stored progress in the open preference store,
// builds the scene and plays until the session is over.
AutoplayRun RunAutoplayGame(engine::Application& app, const SessionSettings& settings,
                            AutoplaySession::AttemptListener onAttempt = {});

}  // namespace pluxo
