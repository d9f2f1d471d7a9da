#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pluxo {

// Normal levels played by an autoplay session, both ends included.
struct LevelRange {
  static constexpr int Highest = 9999;
  int first = 0;
  int last = 2;
  bool operator==(const LevelRange&) const = default;
};

// The game's own start-up flags, on top of the engine's.
struct AutoplayOptions {
  static constexpr uint32_t DefaultSeed = 1;
  static constexpr int MostAttempts = 1000;
  // Levels a bare --follow-game plays: as many as the default range holds.
  static constexpr int DefaultFollowGameLevels = 3;

  bool autoplay = false;         // --autoplay: the built-in player plays the levels
  bool idle = false;             // --idle: it touches once to start a level and never again
  bool takeVideos = false;       // --take-videos: it takes every video offer of the level-end screens
  LevelRange levels;             // --levels A-B (or one level N)
  int followGameLevels = 0;      // --follow-game [N]: N levels in the game's order, bonus levels included
  int attempts = 1;              // --attempts N: tries per level; a won level is not played again
  std::optional<uint32_t> seed;  // --seed S: the engine's random generator starts from S
  std::string reportPath;        // --report FILE: the session's JSON report
  std::string recordPath;        // --record FILE: the session's pointer input is recorded into FILE
  std::string replayPath;        // --replay FILE: a recording plays its level in place of a player
  bool developerBuild = false;   // --developer-build: runs as a developer build whatever the build

  // An autoplay session always runs seeded, so that its report can be reproduced.
  uint32_t SessionSeed() const { return seed.value_or(DefaultSeed); }
};

// Declares the game's flags on `app`, after the engine's (engine::AddLaunchOptions): --seed,
// --developer-build, --autoplay with the session flags that need it, and the recorder's --record
// and --replay (a replay is a session of its recording's level, so it takes --report but no
// other session flag). A session takes no --frames or --screenshot, as it ends when its
// attempts are played. A parse writes into `options`, which must outlive it.
void AddAutoplayOptions(CLI::App& app, AutoplayOptions& options);

}  // namespace pluxo
